#pragma once

#include "core/platform/native_plugin.h"

#include <QUrl>

// Opens links outside the application (browser, mail program, telephone handler,
// a file's default application).
class UrlLauncherPlugin : public NativePlugin {
public:
    static constexpr const char* kName = "url_launcher";

    enum class Mode {
        ExternalApplication,
        InAppBrowserView
    };
    enum class Result {
        Launched,
        Failed,
        UnsupportedMode
    };

    virtual bool supportsMode(Mode mode) const = 0;
    virtual Result launch(const QUrl& url, Mode mode) = 0;
};
