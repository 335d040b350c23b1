// The baseline of the start-up figures: one QApplication and one 1280 × 720 window with a label.
// With TOLVAREN_QUIT_AFTER_FIRST_FRAME set it quits right after its first frame, by the same watch
// as tolvaren's, and says so.
#include "host/posix/first_frame_exit.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &window), 0, Qt::AlignCenter);
    QuitAfterFirstFrameIfAsked(&window);
    window.show();
    return app.exec();
}
