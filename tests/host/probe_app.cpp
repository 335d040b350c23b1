// Stands in for data/app.so: records what the engine handed to the entry routine and
// what the window looked like when it first showed, then closes the main window.

#include "core/platform/app_entry.h"
#include "core/platform/connectivity_plugin.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/platform/url_launcher_plugin.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget* window, QWidget* view, PaintCounter* root, Json record)
        : QObject(window), window_(window), view_(view), root_(root), record_(std::move(record))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            finish();
        return false;
    }

public:
    void finish()
    {
        if (shown_)
            return;
        shown_ = true;
        record_["painted_before_show"] = root_->paints > 0;
        record_["root_fills_view_before_show"] = root_->size() == view_->size() && !root_->size().isEmpty();
        record_["view_size"] = {view_->width(), view_->height()};
        record_["window_title"] = window_->windowTitle().toStdString();
        write();
        QTimer::singleShot(0, window_, [w = window_] { w->close(); });
    }

private:
    void write()
    {
        QFile file(qEnvironmentVariable("TV_PROBE_RECORD"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::fromStdString(record_.dump()));
    }

    QWidget* window_;
    QWidget* view_;
    PaintCounter* root_;
    Json record_;
    bool shown_ = false;
};

template <typename T>
bool registered(PluginRegistry* registry)
{
    return registry && registry->find<T>() != nullptr;
}

} // namespace

extern "C" void tolvaren_app_entry(EngineContext* context, int argc, const char* const* argv)
{
    Json record;
    record["args"] = Json::array();
    for (int i = 0; i < argc; ++i)
        record["args"].push_back(argv[i]);
    record["argv_terminated"] = argv[argc] == nullptr;

    QWidget* view = context->view;
    QWidget* window = view->window();
    record["attached_to_window"] = window != view;
    record["window_visible_at_entry"] = window->isVisible();

    PluginRegistry* plugins = context->plugins;
    record["plugins"] = {
        {"connectivity", registered<ConnectivityPlugin>(plugins)},
        {"file_selector", registered<FileSelectorPlugin>(plugins)},
        {"printing", registered<PrintingPlugin>(plugins)},
        {"url_launcher", registered<UrlLauncherPlugin>(plugins)},
        {"share", registered<SharePlugin>(plugins)},
    };
    // A call across into the host's implementation, not just a pointer.
    if (auto* launcher = plugins ? plugins->find<UrlLauncherPlugin>() : nullptr)
        record["url_launcher_external"] = launcher->supportsMode(UrlLauncherPlugin::Mode::ExternalApplication);

    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* root = new PaintCounter(view);
    layout->addWidget(root);

    auto* watcher = new ShowWatcher(window, view, root, std::move(record));
    window->installEventFilter(watcher);
    // Shown too early: no show event will come, so end the run here.
    if (window->isVisible())
        watcher->finish();
}
