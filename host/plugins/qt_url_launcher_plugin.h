#pragma once

#include "core/platform/url_launcher_plugin.h"

// Opens links with the desktop's handlers. There is no in-app browser view here.
class QtUrlLauncherPlugin : public UrlLauncherPlugin {
public:
    bool supportsMode(Mode mode) const override;
    Result launch(const QUrl& url, Mode mode) override;
};
