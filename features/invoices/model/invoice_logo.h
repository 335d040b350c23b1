// Where the shop's logo of an invoice is fetched from, the same for the screen and the PDF. The
// service sends either a full address or a path on its own site; a path always stays on that
// site, however it is written.
#pragma once

#include <QString>
#include <QUrl>

class InvoiceLogo {
public:
    InvoiceLogo() = delete;

    // An empty address when there is no logo to fetch: none given, a full address that is not
    // http or https, or a path that would leave `origin` (scheme and host, no trailing slash).
    static QUrl address(const QString& logo, const QString& origin);
    // The same on the service's own site.
    static QUrl address(const QString& logo);
};
