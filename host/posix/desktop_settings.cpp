/*
 * Reads three desktop preferences from the settings portal at construction and keeps them current
 * through its SettingChanged signal. Raw values pass through schemeOf(), switchOf() or factorOf(),
 * and one that does not fit becomes an empty optional. The getters put a fallback in place of an
 * empty optional, so a desktop without a portal is an ordinary case. The first reads block the
 * constructing thread.
 */
#include "host/posix/desktop_settings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");
const QString kTextScale = QStringLiteral("text-scaling-factor");
// A portal that hangs must not hold the window back for long.
constexpr int kCallTimeoutMs = 500;

QVariant unwrapped(QVariant value)
{
    // Read wraps the value in one variant more than ReadOne does.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<unsigned int> schemeOf(const QVariant& value)
{
    bool ok = false;
    // A failed conversion yields 0 with ok false; returning none keeps that apart from a 0 the
    // portal really sent.
    const unsigned int scheme = unwrapped(value).toUInt(&ok);
    return ok ? std::optional<unsigned int>(scheme) : std::nullopt;
}

std::optional<bool> switchOf(const QVariant& value)
{
    const QVariant v = unwrapped(value);
    // QVariant would turn numbers and strings into a bool too, so the type is checked before
    // toBool() is trusted with the value.
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

// The setting's value; none when the portal does not have it. `answers` turns false when no
// portal answered at all, so that the next reading need not wait for it again.
std::optional<double> factorOf(const QVariant& value)
{
    const QVariant v = unwrapped(value);
    bool ok = false;
    const double factor = v.toDouble(&ok);
    return ok && v.typeId() == QMetaType::Double && factor > 0 ? std::optional<double>(factor) : std::nullopt;
}

// On success, and when both methods are unknown, answers stays as the caller set it, so it has to
// be true on entry. Other outcomes write it.
std::optional<QVariant> readPortal(QDBusConnection& bus, const QString& group, const QString& key, bool& answers)
{
    for (const QString& method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, method);
        call << group << key;
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return reply.arguments().constFirst();
        // A portal without ReadOne answers UnknownMethod; anything else will not improve.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            // An error in the portal's own namespace, such as a setting it does not have, proves
            // that it is running and worth asking again. A timeout or an absent service has
            // another error name and turns answers false.
            answers = reply.errorName().startsWith(QLatin1String("org.freedesktop.portal.Error"));
            break;
        }
    }
    return std::nullopt;
}

} // namespace

DesktopSettings::DesktopSettings(QObject* parent) : QObject(parent)
{
    const QPalette palette = QGuiApplication::palette();
    // Dark means a background darker than its text: lightness 40 against 220 gives true, and equal
    // values give false.
    paletteDark_ = palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Shared by the three reads: once it is false the remaining ones are skipped, so a hung portal
    // delays the constructor by one timeout of 500 ms instead of three.
    bool answers = true;
    if (const auto scheme = readPortal(bus, kAppearance, kColorScheme, answers))
        portalScheme_ = schemeOf(*scheme);
    if (answers) {
        if (const auto animations = readPortal(bus, kInterface, kAnimations, answers))
            portalAnimations_ = switchOf(*animations);
    }
    if (answers) {
        if (const auto factor = readPortal(bus, kInterface, kTextScale, answers))
            portalTextScale_ = factorOf(*factor);
    }
    // Subscribes even when no read succeeded, so a later signal can still fill in a value. The
    // slot is found by this text at run time, so renaming it or changing its parameters has to be
    // repeated here.
    bus.connect(kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

bool DesktopSettings::prefersDark() const
{
    // An optional equals 1u only when it holds that number, so none, 0 and unknown numbers pass
    // both tests and reach the palette.
    if (portalScheme_ == 1u)
        return true;
    if (portalScheme_ == 2u)
        return false;
    return paletteDark_;
}

bool DesktopSettings::animationsEnabled() const
{
    return portalAnimations_.value_or(true);
}

double DesktopSettings::textScale() const
{
    return portalTextScale_.value_or(1.0);
}

void DesktopSettings::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == kAppearance && key == kColorScheme)
        portalScheme_ = schemeOf(value.variant());
    else if (group == kInterface && key == kAnimations)
        portalAnimations_ = switchOf(value.variant());
    else if (group == kInterface && key == kTextScale)
        portalTextScale_ = factorOf(value.variant());
    else
        return;
    // Emitted after the value is stored, so a slot that calls the getters sees the new state. It
    // is sent even when the value is the same as before.
    Q_EMIT changed();
}
