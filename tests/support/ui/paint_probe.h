// What the kit's painting tests look at: how often a widget is painted (and where) while
// something runs, and whether a painted pixel is near the colour it should have.
#pragma once

#include <QColor>
#include <QEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <cstdlib>

// Counts the paint events of a widget and keeps the union of their rectangles.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    QRect painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted |= static_cast<QPaintEvent*>(event)->rect();
        }
        return false;
    }
};

// Paints of `w` during `ms` once what was pending has been painted.
inline int paintsDuring(QWidget* w, int ms)
{
    QTest::qWait(40);
    PaintCounter counter(w);
    QTest::qWait(ms);
    return counter.paints;
}

// Each of red, green and blue within `slack` of the other colour's.
inline bool colorNear(const QColor& a, const QColor& b, int slack)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack
           && std::abs(a.blue() - b.blue()) <= slack;
}
