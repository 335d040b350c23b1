// Stands in for data/app.so: records what the engine handed to the entry routine and
// what the window looked like when it first showed, then closes the main window; at the
// shutdown it gives its connectivity subscription back, as the application's services do.
// With TV_PROBE_THROW set, a timer throws first, and the record tells what the host's guard
// passed on.

#include "core/platform/app_entry.h"
#include "core/platform/connectivity_plugin.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/platform/url_launcher_plugin.h"

#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

Json& record()
{
    static Json r = Json::object();
    return r;
}

void writeRecord()
{
    QFile file(qEnvironmentVariable("TV_PROBE_RECORD"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(record().dump()));
}

QPointer<QWidget> shownView;
PluginRegistry* plugins = nullptr;
ConnectivityPlugin* connectivity = nullptr;
int subscription = -1;

class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget* window, QWidget* view, PaintCounter* root)
        : QObject(window), window_(window), view_(view), root_(root)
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
        Json& r = record();
        r["painted_before_show"] = root_->paints > 0;
        r["root_fills_view_before_show"] = root_->size() == view_->size() && !root_->size().isEmpty();
        r["view_size"] = {view_->width(), view_->height()};
        r["window_title"] = window_->windowTitle().toStdString();
        writeRecord();
        if (qEnvironmentVariableIsSet("TV_PROBE_THROW")) {
            QTimer::singleShot(0, window_, [] { throw std::runtime_error("probe timer failed"); });
            // Closing later shows that the loop went on after the error.
            QTimer::singleShot(50, window_, [w = window_] {
                record()["loop_went_on"] = true;
                writeRecord();
                w->close();
            });
            return;
        }
        QTimer::singleShot(0, window_, [w = window_] { w->close(); });
    }

private:
    QWidget* window_;
    QWidget* view_;
    PaintCounter* root_;
    bool shown_ = false;
};

template <typename T>
bool registered(PluginRegistry* registry)
{
    return registry && registry->find<T>() != nullptr;
}

} // namespace

// What the host's guard calls from its catch block.
extern "C" __attribute__((visibility("default"))) void tolvaren_app_dispatch_error()
{
    Json& r = record();
    try {
        throw;
    } catch (const std::exception& e) {
        r["dispatch_errors"].push_back(e.what());
    } catch (...) {
        r["dispatch_errors"].push_back("?");
    }
    writeRecord();
}

extern "C" void tolvaren_app_entry(EngineContext* context, int argc, const char* const* argv)
{
    Json& record = ::record();
    record["args"] = Json::array();
    for (int i = 0; i < argc; ++i)
        record["args"].push_back(argv[i]);
    record["argv_terminated"] = argv[argc] == nullptr;

    QWidget* view = context->view;
    QWidget* window = view->window();
    record["attached_to_window"] = window != view;
    record["window_visible_at_entry"] = window->isVisible();

    plugins = context->plugins;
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

    connectivity = plugins ? plugins->find<ConnectivityPlugin>() : nullptr;
    if (connectivity)
        subscription = connectivity->subscribe([](const std::vector<ConnectivityPlugin::Connection>&) {});
    shownView = view;

    auto* watcher = new ShowWatcher(window, view, root);
    window->installEventFilter(watcher);
    // Shown too early: no show event will come, so end the run here.
    if (window->isVisible())
        watcher->finish();
}

extern "C" void tolvaren_app_shutdown()
{
    Json& shutdown = record()["shutdown"];
    shutdown["view_gone"] = shownView.isNull();
    // The registry is emptied before the plugins go: still filled, the plugin still stands.
    shutdown["plugins_stand"] = plugins && connectivity && plugins->find<ConnectivityPlugin>() == connectivity;
    if (connectivity && subscription >= 0)
        connectivity->unsubscribe(subscription);
    writeRecord();
}
