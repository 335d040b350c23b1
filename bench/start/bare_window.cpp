// The baseline of the start-up figures: one QApplication and one 1280 × 720 window with a label.
// With TOLVAREN_QUIT_AFTER_FIRST_FRAME set it quits right after its first frame, as tolvaren does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class FirstFrameQuit : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued, so the paint finishes and the frame is flushed first.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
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
        window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
