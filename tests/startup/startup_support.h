// Shared pieces of the start-up tests: a URL launcher that records what it was asked to open,
// and a navigator whose pages are plain widgets named after their routes.
#pragma once

#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/state/navigator.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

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

// Every route is a widget whose object name is the route's name.
inline std::unique_ptr<Navigator> makeNavigator(bool root, int id = 0)
{
    auto nav = std::make_unique<Navigator>([](const RouteSettings& s) {
        auto* page = new QWidget;
        page->setObjectName(s.name);
        return PageRoute{page, RouteTransition::None, std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    });
    if (root)
        nav->makeRoot();
    if (id != 0)
        nav->registerId(id);
    return nav;
}

inline QString currentName(const Navigator* nav)
{
    const RouteSettings* r = nav ? nav->currentRoute() : nullptr;
    return r ? r->name : QString();
}

inline Json currentArguments(const Navigator* nav)
{
    const RouteSettings* r = nav ? nav->currentRoute() : nullptr;
    return r ? r->arguments : Json();
}
