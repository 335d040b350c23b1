// Loaded into the real tolvaren by the real-display harness (LD_PRELOAD), never part of the
// application: it answers the test's questions about the widgets on screen over a local socket,
// one JSON object a line each way, so that the test can wait for a page, find where a control is
// and read the texts shown, while the pixels and the input stay the X server's.
//
// Requests: {"cmd": "window"} the main window; {"cmd": "find", "name": N} the first widget whose
// object name or class is N, a visible one first; {"cmd": "text", "text": T} the first visible
// widget showing T; {"cmd": "texts"} the texts of the visible widgets; {"cmd": "tree"} the widget
// tree as lines of text, for a failure's message. Rectangles are in the main window's coordinates.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

namespace {

QWidget* mainWindow()
{
    QWidget* best = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        if (!best || w->width() * w->height() > best->width() * best->height())
            best = w;
    }
    return best;
}

// Shown, and not clipped away by its parents.
bool onScreen(const QWidget* w)
{
    return w->isVisible() && !w->visibleRegion().isEmpty();
}

QString textOf(const QWidget* w)
{
    const QVariant text = w->property("text");
    return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

QJsonObject describe(QWidget* widget, QWidget* window)
{
    QJsonObject o{{"found", true},
                  {"visible", onScreen(widget)},
                  {"class", QString::fromLatin1(widget->metaObject()->className())},
                  {"rtl", widget->layoutDirection() == Qt::RightToLeft},
                  {"text", textOf(widget)}};
    if (window && (widget == window || window->isAncestorOf(widget))) {
        const QPoint at = widget->mapTo(window, QPoint(0, 0));
        o.insert("rect", QJsonArray{at.x(), at.y(), widget->width(), widget->height()});
    }
    return o;
}

void dump(const QWidget* w, int depth, QString& out)
{
    out += QString(depth * 2, QLatin1Char(' '))
           + QStringLiteral("%1 \"%2\" %3 %4,%5 %6x%7 %8\n")
                 .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                      w->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"))
                 .arg(w->x())
                 .arg(w->y())
                 .arg(w->width())
                 .arg(w->height())
                 .arg(textOf(w));
    for (QObject* child : w->children()) {
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
            dump(cw, depth + 1, out);
    }
}

QList<QWidget*> allWidgets()
{
    QList<QWidget*> all;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        all.append(top);
        all.append(top->findChildren<QWidget*>());
    }
    return all;
}

QJsonObject answer(const QJsonObject& request)
{
    const QString cmd = request.value("cmd").toString();
    QWidget* window = mainWindow();
    if (cmd == QLatin1String("window")) {
        if (!window)
            return {{"found", false}};
        QJsonObject o = describe(window, window);
        o.insert("id", QString::number(window->winId()));
        return o;
    }
    if (cmd == QLatin1String("find")) {
        const QString name = request.value("name").toString();
        QWidget* first = nullptr;
        for (QWidget* w : allWidgets()) {
            if (w->objectName() != name && !w->inherits(name.toLatin1().constData()))
                continue;
            if (onScreen(w))
                return describe(w, window);
            if (!first)
                first = w;
        }
        return first ? describe(first, window) : QJsonObject{{"found", false}};
    }
    if (cmd == QLatin1String("text")) {
        const QString text = request.value("text").toString();
        for (QWidget* w : allWidgets()) {
            if (onScreen(w) && textOf(w) == text)
                return describe(w, window);
        }
        return {{"found", false}};
    }
    if (cmd == QLatin1String("texts")) {
        QJsonArray texts;
        if (window) {
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (const QString text = textOf(w); onScreen(w) && !text.isEmpty())
                    texts.append(text);
            }
        }
        return {{"texts", texts}};
    }
    if (cmd == QLatin1String("tree")) {
        QString out;
        if (window)
            dump(window, 0, out);
        return {{"tree", out}};
    }
    return {{"error", QStringLiteral("unknown request")}};
}

void serve(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        socket->write(QJsonDocument(answer(request)).toJson(QJsonDocument::Compact) + '\n');
    }
}

void start()
{
    const QString path = qEnvironmentVariable("TV_DISPLAY_PROBE");
    if (path.isEmpty())
        return;
    // Not into the processes the application starts.
    qunsetenv("TV_DISPLAY_PROBE");
    qunsetenv("LD_PRELOAD");
    // Inside the application object's constructor: listen once it stands.
    QTimer::singleShot(0, [path] {
        auto* server = new QLocalServer(qApp);
        if (!server->listen(path)) {
            qWarning("display probe: cannot listen on %s", qPrintable(path));
            return;
        }
        QObject::connect(server, &QLocalServer::newConnection, server, [server] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { serve(socket); });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
