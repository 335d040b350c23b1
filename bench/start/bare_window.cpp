// The baseline of the start-up figures: one QApplication and one 1280 × 720 window with a label.
// With TOLVAREN_QUIT_AFTER_FIRST_FRAME set it quits right after its first frame, as tolvaren does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// As tolvaren's: the first paint of any widget, then say so and quit once the frame is flushed.
class FirstFrameQuit : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::fputs("first-frame\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &window), 0, Qt::AlignCenter);
    FirstFrameQuit quit;
    if (qEnvironmentVariableIsSet("TOLVAREN_QUIT_AFTER_FIRST_FRAME"))
        app.installEventFilter(&quit);
    window.show();
    return app.exec();
}
