/*
 * Checks links, rebuilds WhatsApp ones and hands them to the URL launcher plugin. Every launch
 * passes through open_, which holds the scheme test. url() sends chat links to whatsApp_, which
 * extracts number and text, takes the mode from storage or the chooser, and composes a new
 * address; whatsapp() and call() only build a link for url(). The chooser and the error hook are
 * process-wide slots filled by the setters. With neither a stored mode nor a chooser, a chat link
 * is not opened.
 */
#include "core/platform/launch.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"

#include <QUrlQuery>
#include <QtDebug>

namespace {

// A static inside a function is built on first use, so a setter works however early it is called.
Launch::WhatsAppChooser& chooser()
{
    static Launch::WhatsAppChooser c;
    return c;
}

std::function<void(const QString&)>& errorHook()
{
    static std::function<void(const QString&)> h;
    return h;
}

// Keeps ASCII digits only, which drops digits of other scripts as well. "+44 (0)20" gives "+44020"
// with `plus` and "44020" without.
QString keep(const QString& text, bool plus)
{
    QString out;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || (plus && c == u'+'))
            out += c;
    }
    return out;
}

// Escapes the characters that would split a query: "a&b" becomes "a%26b".
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

void Launch::setWhatsAppChooser(WhatsAppChooser c)
{
    chooser() = std::move(c);
}

void Launch::setErrorHook(std::function<void(const QString&)> hook)
{
    errorHook() = std::move(hook);
}

bool Launch::isAllowed(const QUrl& url)
{
    static const QStringList kSchemes = {
        QStringLiteral("http"), QStringLiteral("https"),    QStringLiteral("mailto"),
        QStringLiteral("tel"),  QStringLiteral("whatsapp"),
    };
    // A link without a scheme, such as "example.com", parses as valid but has an empty scheme and
    // so is refused.
    return url.isValid() && kSchemes.contains(url.scheme().toLower());
}

std::optional<QUrl> Launch::parse_(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

bool Launch::open_(const QUrl& url, bool inApp)
{
    if (!isAllowed(url)) {
        // A link from the service must not start a local program or open a file.
        qDebug().noquote() << QStringLiteral("[LAUNCH] refused a link with the scheme \"%1\"").arg(url.scheme());
        // The hook hears of refusals only; a missing launcher or a failed launch shows just as
        // false.
        if (errorHook())
            errorHook()(tx(QStringLiteral("err.bad_url")));
        return false;
    }
    PluginRegistry* registry = PluginRegistry::instance();
    UrlLauncherPlugin* launcher = registry ? registry->find<UrlLauncherPlugin>() : nullptr;
    if (!launcher) {
        qDebug() << "[LAUNCH] no URL launcher";
        return false;
    }
    using Mode = UrlLauncherPlugin::Mode;
    using Result = UrlLauncherPlugin::Result;
    if (inApp) {
        const Result r = launcher->launch(url, Mode::InAppBrowserView);
        // Only UnsupportedMode falls through to the outside browser. A plain failure ends here, so
        // the link is not tried twice.
        if (r != Result::UnsupportedMode)
            return r == Result::Launched;
    }
    return launcher->launch(url, Mode::ExternalApplication) == Result::Launched;
}

bool Launch::isWhatsApp_(const QString& link)
{
    const QString l = link.trimmed().toLower();
    for (const char* scheme : {"http://", "https://"}) {
        for (const char* host : {kShortHost, kApiHost}) {
            if (l.startsWith(QLatin1String(scheme) + QLatin1String(host) + QLatin1Char('/')))
                return true;
        }
    }
    return false;
}

QCoro::Task<bool> Launch::url(QString link)
{
    if (isWhatsApp_(link))
        co_return co_await whatsApp_(link);
    const std::optional<QUrl> u = parse_(link);
    if (!u)
        co_return false;
    co_return open_(*u);
}

QCoro::Task<bool> Launch::whatsapp(QString phone, QString text)
{
    QString link = QStringLiteral("https://") + QLatin1String(kShortHost) + QLatin1Char('/') + keep(phone, false);
    if (!text.isEmpty())
        link += QStringLiteral("?text=") + encoded(text);
    co_return co_await url(link);
}

QCoro::Task<bool> Launch::call(QString phone)
{
    co_return co_await url(QStringLiteral("tel:") + keep(phone, true));
}

QCoro::Task<bool> Launch::page(QString link)
{
    const std::optional<QUrl> u = parse_(link);
    if (!u)
        co_return false;
    // Chat links get no special handling on this path; they open as ordinary pages.
    co_return open_(*u, true);
}

QCoro::Task<std::optional<QString>> Launch::chooseWhatsApp()
{
    if (!chooser())
        co_return std::nullopt;
    // A copy: the chooser may be replaced while its dialog is open.
    const WhatsAppChooser ask = chooser();
    const std::optional<WhatsAppChoice> choice = co_await ask(AppStorage::waMode());
    if (!choice || choice->mode.isEmpty())
        co_return std::nullopt;
    // Without `remember` the answer serves this call alone, and storage keeps what it had.
    if (choice->remember)
        AppStorage::setWaMode(choice->mode);
    co_return choice->mode;
}

QCoro::Task<bool> Launch::whatsApp_(QString link)
{
    const QUrl u(link.trimmed(), QUrl::TolerantMode);
    const QUrlQuery query(u);
    QString phone = query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
    if (phone.isEmpty() && u.host().toLower() == QLatin1String(kShortHost)) {
        const QStringList segments = u.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!segments.isEmpty())
            phone = segments.first();
    }
    phone = keep(phone, false);
    const QString message = query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);

    // A stored mode skips the dialog; a dismissed dialog abandons the link.
    std::optional<QString> mode = AppStorage::waMode();
    if (!mode) {
        mode = co_await chooseWhatsApp();
        if (!mode)
            co_return false;
    }

    QString q = QStringLiteral("phone=") + phone;
    if (!message.isEmpty())
        q += QStringLiteral("&text=") + encoded(message);

    // If the application cannot be opened, the web client below is tried. Any mode other than
    // "app" goes straight there.
    if (*mode == QLatin1String("app")) {
        if (open_(QUrl(QStringLiteral("whatsapp://send?") + q, QUrl::StrictMode)))
            co_return true;
    }
    co_return open_(
        QUrl(QStringLiteral("https://") + QLatin1String(kWebHost) + QStringLiteral("/send?") + q, QUrl::StrictMode));
}
