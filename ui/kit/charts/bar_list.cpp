/*
 * Shows items as a text line above a bar, with the animated state of each bar kept in bars_ at the
 * same index as its item. setItems() and the first show both lead to moveBars_(), which turns the
 * values into shares and animates each bar toward its own. Painting reads only the share reached
 * so far. bars_ and items_ must keep the same length.
 */
#include "ui/kit/charts/bar_list.h"

#include "core/format/fmt.h"
#include "ui/kit/charts/chart_fonts.h"
#include "ui/kit/charts/chart_geometry.h"
#include "ui/theme/motion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double kBlockGap = 10;
constexpr double kBarGap = 5;
constexpr double kBarHeight = 9;

} // namespace

BarList::BarList(QWidget* parent) : QWidget(parent), format_([](double v) { return Fmt::number(v); })
{
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

BarList::~BarList() = default;

void BarList::setItems(const QList<Item>& items)
{
    items_ = items;
    // Bars are matched by position, not by label: a kept index goes on from its present fill, a
    // new one starts at 0, and a dropped one takes its animation with it.
    bars_.resize(items_.size());
    updateGeometry();
    // Before the first show the bars stay at 0, so that showEvent() can grow them in view.
    if (shown_)
        moveBars_();
    update();
}

void BarList::setColor(TvColor color)
{
    color_ = color;
    update();
}

void BarList::setFormat(std::function<QString(double)> format)
{
    // An empty function is ignored, because paintEvent() calls format_ without checking it.
    if (format)
        format_ = std::move(format);
    update();
}

double BarList::shownFraction(int index) const
{
    return index >= 0 && index < int(bars_.size()) ? bars_[index].shown : 0.0;
}

QColor BarList::barColor(int index) const
{
    return BarGeometry::colorAt(color_.color(), AppColors::lime.color(), index, int(items_.size()));
}

void BarList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows, such as after a tab change, do not replay the growth.
    if (shown_)
        return;
    shown_ = true;
    moveBars_();
}

void BarList::moveBars_()
{
    QList<double> values;
    values.reserve(items_.size());
    for (const Item& item : items_)
        values.append(item.second);
    const QList<double> fractions = BarGeometry::fractions(values);
    const bool motion = Motion::on();
    for (int i = 0; i < int(bars_.size()); ++i) {
        Bar& bar = bars_[i];
        const double target = fractions.at(i);
        // A bar already on its way to this share is left alone; restarting it would stretch its
        // time whenever equal data arrives again.
        if (bar.anim && bar.anim->state() == QAbstractAnimation::Running && bar.target == target)
            continue;
        bar.target = target;
        if (!motion) {
            if (bar.anim)
                bar.anim->stop();
            bar.shown = target;
            continue;
        }
        if (bar.shown == target)
            continue;
        if (!bar.anim) {
            bar.anim = std::make_unique<QVariantAnimation>();
            bar.anim->setEasingCurve(QEasingCurve::OutCubic);
            bar.anim->setDuration(BarGeometry::durationMs(i));
            // Captures the index and not the bar, since resizing bars_ may move its elements in
            // memory.
            connect(bar.anim.get(), &QVariantAnimation::valueChanged, this, [this, i](const QVariant& v) {
                if (i < int(bars_.size())) {
                    bars_[i].shown = v.toDouble();
                    update();
                }
            });
        }
        bar.anim->stop();
        // Starting from the fill shown now lets a bar change course midway without jumping.
        bar.anim->setStartValue(bar.shown);
        bar.anim->setEndValue(target);
        bar.anim->start();
    }
    update();
}

double BarList::blockHeight_() const
{
    const double line = std::max(QFontMetricsF(chartLabelFont()).height(), QFontMetricsF(chartValueFont()).height());
    return line + kBarGap + kBarHeight;
}

QSize BarList::sizeHint() const
{
    const int n = int(items_.size());
    if (n == 0)
        return QSize(0, 0);
    // There is one gap fewer than blocks: three items take three block heights plus 20. Rounding
    // up keeps the last bar from being cut.
    return QSize(320, int(std::ceil(n * blockHeight_() + (n - 1) * kBlockGap)));
}

QSize BarList::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void BarList::paintEvent(QPaintEvent*)
{
    if (items_.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::LeftToRight);
    const QFont lf = chartLabelFont();
    const QFont vf = chartValueFont();
    const QFontMetricsF lm(lf);
    const QFontMetricsF vm(vf);
    const double line = std::max(lm.height(), vm.height());
    const double w = width();
    double y = 0;
    for (int i = 0; i < items_.size(); ++i) {
        const QString value = format_(items_.at(i).second);
        const double valueW = vm.horizontalAdvance(value);
        p.setFont(vf);
        p.setPen(AppColors::ink.color());
        p.drawText(QRectF(0, y, w, line), Qt::AlignRight | Qt::AlignVCenter, value);
        // The value keeps its full width and the label gets what is left, less a gap of 8; in a
        // very narrow list this reaches 0 instead of going negative.
        const double labelW = std::max(0.0, w - valueW - 8);
        p.setFont(lf);
        p.drawText(QRectF(0, y, labelW, line), Qt::AlignLeft | Qt::AlignVCenter,
                   lm.elidedText(items_.at(i).first, Qt::ElideRight, labelW));

        const QRectF track(0, y + line + kBarGap, w, kBarHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::surface.color());
        p.drawRoundedRect(track, kBarHeight / 2, kBarHeight / 2);
        const double fill = std::clamp(shownFraction(i), 0.0, 1.0) * w;
        if (fill > 0) {
            p.setBrush(barColor(i));
            // The rounded ends stay whole while the bar is shorter than its height.
            p.setClipRect(QRectF(0, track.top(), fill, kBarHeight));
            // A fill of 4 draws a pill 9 wide, of which the clip lets the first 4 show.
            p.drawRoundedRect(QRectF(0, track.top(), std::max(fill, kBarHeight), kBarHeight), kBarHeight / 2,
                              kBarHeight / 2);
            p.setClipping(false);
        }
        // The same step as in sizeHint(), so the painted rows fit the height asked for.
        y += blockHeight_() + kBlockGap;
    }
}
