/*
 * Turns the logo text of an invoice into a web address, or into an empty one when there is nothing
 * usable. Full addresses only have to be http or https with a host; anything else is joined to the
 * site and then compared with it.
 */
#include "features/invoices/model/invoice_logo.h"

#include "core/session/session_service.h"

namespace {

bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

QUrl InvoiceLogo::address(const QString& logo, const QString& origin)
{
    const QString given = logo.trimmed();
    if (given.isEmpty())
        return {};
    if (given.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
        const QUrl full(given, QUrl::StrictMode);
        return isWeb(full) ? full : QUrl();
    }
    const QUrl site(origin, QUrl::StrictMode);
    if (!isWeb(site))
        return {};
    // Joined with exactly one slash: "uploads/l.png" must not become part of the host name, nor
    // "@x.example/l.png" the host itself.
    QString path = given;
    // "//other.example/l.png" would name another host, so all leading slashes go and it becomes a
    // path below the site.
    while (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    QString base = site.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl joined(base + QLatin1Char('/') + path);
    // The joined text is judged as parsed, not as written: a changed scheme, host or port, or a
    // user part, gives no address.
    if (!isWeb(joined) || joined.scheme().compare(site.scheme(), Qt::CaseInsensitive) != 0
        || joined.host() != site.host() || joined.port() != site.port() || !joined.userInfo().isEmpty())
        return {};
    return joined;
}

QUrl InvoiceLogo::address(const QString& logo)
{
    return address(logo, SessionService::siteBase());
}
