/*
 * Opens a URL through the desktop, turning down unsupported modes before it looks at the URL.
 */
#include "host/plugins/qt_url_launcher_plugin.h"

#include <QDesktopServices>

bool QtUrlLauncherPlugin::supportsMode(Mode mode) const
{
    return mode == Mode::ExternalApplication;
}

UrlLauncherPlugin::Result QtUrlLauncherPlugin::launch(const QUrl& url, Mode mode)
{
    if (!supportsMode(mode))
        return Result::UnsupportedMode;
    // A bare word such as readme parses as a valid relative URL, so the missing scheme is tested
    // separately.
    if (!url.isValid() || url.scheme().isEmpty())
        return Result::Failed;
    return QDesktopServices::openUrl(url) ? Result::Launched : Result::Failed;
}
