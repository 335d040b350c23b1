/*
 * Decides between dark and light from the settings portal's color-scheme value, with the palette
 * as fallback. The constructor reads the value with a blocking call and then subscribes to
 * SettingChanged, whose slot replaces the stored value and emits changed(). prefersDark() works
 * out its answer afresh at each call.
 */
#include "host/posix/color_scheme.h"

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
// A portal that hangs must not hold the window back for long.
constexpr int kCallTimeoutMs = 500;

std::optional<unsigned int> schemeOf(QVariant value)
{
    // Read wraps the value in one variant more than ReadOne does.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // A value that does not convert to a number gives none, which prefersDark() treats as no
    // preference.
    bool ok = false;
    const unsigned int scheme = value.toUInt(&ok);
    return ok ? std::optional<unsigned int>(scheme) : std::nullopt;
}

std::optional<unsigned int> readPortalScheme(QDBusConnection& bus)
{
    // A timeout on ReadOne leaves the loop, so a hung portal costs one wait of 500 ms and not two.
    for (const QString& method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, method);
        call << kAppearance << kColorScheme;
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return schemeOf(reply.arguments().constFirst());
        // A portal without ReadOne answers UnknownMethod; anything else will not improve.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            break;
    }
    return std::nullopt;
}

} // namespace

ColorScheme::ColorScheme(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    portalScheme_ = readPortalScheme(bus);
    // Subscribes even when the read gave nothing, so a later signal can still supply the value.
    // The slot is found by this text at run time, so it has to match the declared signature.
    bus.connect(kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

bool ColorScheme::prefersDark() const
{
    if (portalScheme_ == 1u)
        return true;
    if (portalScheme_ == 2u)
        return false;
    // Dark means a background darker than its text: lightness 40 against 220 gives true, and equal
    // values give false.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void ColorScheme::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The signal carries changes of other settings as well; those must not overwrite the scheme.
    if (group != kAppearance || key != kColorScheme)
        return;
    portalScheme_ = schemeOf(value.variant());
    Q_EMIT changed();
}
