// A URL launcher that records what it was asked to open, registered as the engine's plugin.
#pragma once

#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"

#include <QStringList>
#include <QUrl>

class RecordingLauncher : public UrlLauncherPlugin {
public:
    struct Call {
        QUrl url;
        Mode mode;
    };
    QList<Call> calls;
    // Schemes whose launch fails, as a missing handler would.
    QStringList failing;
    bool inAppView = false;

    bool supportsMode(Mode mode) const override { return mode == Mode::ExternalApplication || inAppView; }
    Result launch(const QUrl& url, Mode mode) override
    {
        if (!supportsMode(mode))
            return Result::UnsupportedMode;
        calls.append({url, mode});
        return failing.contains(url.scheme()) ? Result::Failed : Result::Launched;
    }
    QStringList urls() const
    {
        QStringList out;
        for (const Call& c : calls)
            out << c.url.toString(QUrl::FullyEncoded);
        return out;
    }
};

// Registers itself as the engine's registry for the life of the object.
class LauncherRegistry {
public:
    LauncherRegistry()
    {
        registry_.add<UrlLauncherPlugin>(&launcher);
        PluginRegistry::setInstance(&registry_);
    }
    ~LauncherRegistry() { PluginRegistry::setInstance(nullptr); }
    RecordingLauncher launcher;

private:
    PluginRegistry registry_;
};
