/*
 * Lays out and paints a ring of slices with a legend of wrapped labels. The height query, the
 * public rectangles and the painter all go through layoutFor_, so for one width they agree on
 * where things stand. It in turn relies on rowHeight_, which the paint loop calls again for each
 * row. New slices, a new ring size and a resize make the parent layout measure again. The first
 * show starts a tween that repaints on each change and whose value sets how much of the arcs is
 * drawn.
 */
#include "ui/kit/charts/donut_chart.h"

#include "core/format/fmt.h"
#include "ui/kit/charts/chart_fonts.h"
#include "ui/kit/charts/chart_geometry.h"
#include "ui/kit/motion/kit_tween.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kSwatch = 10;
constexpr double kSwatchRadius = 3;
constexpr double kGap = 8;
constexpr double kRowPad = 5;
constexpr double kBesideGap = 20;
constexpr double kBelowGap = 12;

constexpr int kWrap = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

DonutChart::DonutChart(QWidget* parent)
    : QWidget(parent),
      format_([](double v) { return Fmt::number(v); }),
      drawIn_(new KitTween(kDrawInMs, QEasingCurve::OutCubic, this))
{
    setLayoutDirection(Qt::LeftToRight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes a parent layout ask heightForWidth for the real width instead of using the height
    // hinted for 420.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(drawIn_, &KitTween::changed, this, qOverload<>(&QWidget::update));
}

void DonutChart::setSlices(const QList<DonutSlice>& slices)
{
    slices_ = slices;
    updateGeometry();
    update();
}

void DonutChart::setRingSize(int size)
{
    // A negative size counts as 0, so the ring square never has a negative side.
    size_ = std::max(0, size);
    updateGeometry();
    update();
}

void DonutChart::setFormat(std::function<QString(double)> format)
{
    // An empty function is ignored and the former one stays, since measuring and painting call
    // format_ without a check.
    if (format)
        format_ = std::move(format);
    update();
}

double DonutChart::progress() const
{
    return drawIn_->value();
}

void DonutChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // Without decorative motion the tween lands at once.
    drawIn_->animateTo(1.0);
}

void DonutChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Crossing the 380 pixel line moves the legend, which changes the height wanted.
    updateGeometry();
}

double DonutChart::rowHeight_(const DonutSlice& slice, double width) const
{
    const QFontMetricsF lm(chartLabelFont());
    const QFontMetricsF vm(chartValueFont());
    const QString value = format_(slice.value);
    // The label gets what the swatch, two gaps and the value leave: 210 wide with a value of 40
    // gives 210 - 10 - 16 - 40 = 144. paintEvent repeats this sum, and both must change together
    // or the text wraps differently from what was measured.
    const double labelW = std::max(1.0, width - kSwatch - 2 * kGap - vm.horizontalAdvance(value));
    // The huge height leaves the width as the only limit, so the result is the full wrapped
    // height.
    const double labelH = lm.boundingRect(QRectF(0, 0, labelW, 1e6), kWrap, slice.label).height();
    return std::max({kSwatch, labelH, vm.height()}) + 2 * kRowPad;
}

double DonutChart::legendHeight_(double width) const
{
    double h = 0;
    for (const DonutSlice& s : slices_)
        h += rowHeight_(s, width);
    return h;
}

DonutChart::Layout DonutChart::layoutFor_(double width) const
{
    Layout l;
    const double s = size_;
    // The shorter of ring and legend is centred against the taller. At 420 with a ring of 170 the
    // legend is 230 wide; if it is 100 high, the height is 170 and the legend starts at 35.
    if (width >= kWideFrom) {
        const double legendW = std::max(0.0, width - s - kBesideGap);
        const double legendH = legendHeight_(legendW);
        l.height = std::max(s, legendH);
        l.ring = QRectF(0, (l.height - s) / 2, s, s);
        l.legend = QRectF(s + kBesideGap, (l.height - legendH) / 2, legendW, legendH);
    } else {
        // At 300 with a ring of 170 the ring starts at (300 - 170) / 2 = 65 and the legend at 170
        // + 12 = 182.
        const double legendH = legendHeight_(width);
        l.ring = QRectF((width - s) / 2, 0, s, s);
        l.legend = QRectF(0, s + kBelowGap, width, legendH);
        l.height = s + kBelowGap + legendH;
    }
    return l;
}

QRectF DonutChart::ringRect() const
{
    return layoutFor_(width()).ring;
}

QRectF DonutChart::legendRect() const
{
    return layoutFor_(width()).legend;
}

int DonutChart::heightForWidth(int width) const
{
    // Rounded up so that a fraction of a pixel does not cut the last row.
    return int(std::ceil(layoutFor_(width).height));
}

QSize DonutChart::sizeHint() const
{
    return QSize(420, heightForWidth(420));
}

QSize DonutChart::minimumSizeHint() const
{
    return QSize(size_, size_);
}

void DonutChart::paintRing_(QPainter& p, const QRectF& square) const
{
    const double s = square.width();
    const double k = DonutGeometry::thickness(s);
    const QRectF ring = DonutGeometry::ringRect(s).translated(square.topLeft());

    // The track is a full circle whatever the progress, so a ring shows even with no slices.
    QPen track(AppColors::surface.color(), k);
    track.setCapStyle(Qt::FlatCap);
    p.setPen(track);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);

    QList<double> values;
    values.reserve(slices_.size());
    for (const DonutSlice& sl : slices_)
        values.append(sl.value);
    for (const DonutArc& arc : DonutGeometry::arcs(values, drawIn_->value())) {
        // Written as a negation so that a NaN span is skipped along with zero and negative ones.
        if (!(arc.span > 0))
            continue;
        // Clockwise from the top, in the painter's counter-clockwise degrees from three o'clock.
        QPainterPath path;
        // A start of 90 becomes 0, three o'clock, and the negated span turns clockwise. Without
        // the move first, arcTo would draw a line from the path's origin to the arc.
        path.arcMoveTo(ring, 90.0 - arc.start);
        path.arcTo(ring, 90.0 - arc.start, -arc.span);
        QPen pen(slices_.at(arc.slice).color.color(), k);
        // Other cap styles would run past the ends of the arc and over its neighbours.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawPath(path);
    }
}

void DonutChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::LeftToRight);
    const Layout l = layoutFor_(width());
    paintRing_(p, l.ring);

    const QFont lf = chartLabelFont();
    const QFont vf = chartValueFont();
    const QFontMetricsF vm(vf);
    double y = l.legend.top();
    for (const DonutSlice& s : slices_) {
        const double h = rowHeight_(s, l.legend.width());
        const QRectF row(l.legend.left(), y + kRowPad, l.legend.width(), h - 2 * kRowPad);
        const QString value = format_(s.value);
        const double valueW = vm.horizontalAdvance(value);
        // The swatch is centred on the height of one value line, not of the row, so it stays
        // beside the first line when a label wraps.
        const double lineH = std::max(kSwatch, vm.height());

        p.setPen(Qt::NoPen);
        p.setBrush(s.color.color());
        p.drawRoundedRect(QRectF(row.left(), row.top() + (lineH - kSwatch) / 2, kSwatch, kSwatch), kSwatchRadius,
                          kSwatchRadius);

        const double labelLeft = row.left() + kSwatch + kGap;
        const double labelW = std::max(1.0, row.width() - kSwatch - 2 * kGap - valueW);
        p.setFont(lf);
        p.setPen(AppColors::muted.color());
        p.drawText(QRectF(labelLeft, row.top(), labelW, row.height()), kWrap, s.label);

        p.setFont(vf);
        p.setPen(AppColors::ink.color());
        p.drawText(QRectF(row.right() - valueW, row.top(), valueW, vm.height()), Qt::AlignRight | Qt::AlignTop, value);
        // h includes the padding above and below, so the rows add up to the legend height of the
        // layout.
        y += h;
    }
}
