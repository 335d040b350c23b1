#include "features/repairs/widgets/pattern_lock.h"

#include "features/repairs/widgets/pattern_painter.h"
#include "features/repairs/widgets/pattern_text.h"

#include <QPainter>

PatternView::PatternView(const QString& value, int size, QWidget* parent) : QWidget(parent), value_(value)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PatternView::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    update();
}

void PatternView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A smaller dot than the input pad's: the view is a thumbnail beside the device's details.
    PatternPainter(parsePattern(value_), width() / 22.0).paint(painter, QSizeF(width(), width()));
}
