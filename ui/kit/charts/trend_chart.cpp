/*
 * Plots one or two series, highlights the point under the pointer and shows its amounts on a card.
 * Painting, hit testing and the card's place each take a TrendGeometry from plotGeometry, built
 * from the current width, points and draw-in progress. Pointer events only change highlighted_,
 * through setHighlighted_, and the repaint derives the rest from it. The tween starts at the first
 * show and again for each differing list set after that.
 */
#include "ui/kit/charts/trend_chart.h"

#include "core/format/fmt.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/shadow_painter.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/tv_icon.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr TvIcon kEmptyIcon = AppIcons::chartLine;
constexpr double kCardRadius = 12;
constexpr double kCardPadH = 10;
constexpr double kCardPadV = 8;

QList<BoxShadow> cardShadow()
{
    return {BoxShadow{QColor(0, 0, 0, 56), QPointF(0, 6), 18, 0}};
}

QFont labelFont()
{
    return AppTextStyles::font(TextRole::badge, QFont::DemiBold);
}

} // namespace

TrendChart::TrendChart(QWidget* parent)
    : QWidget(parent), drawIn_(new KitTween(kDrawInMs, QEasingCurve::OutCubic, this))
{
    // Time runs left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    // Without tracking, Qt sends move events only while a button is down, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height_);

    connect(drawIn_, &KitTween::changed, this, qOverload<>(&QWidget::update));

    clearTimer_.setSingleShot(true);
    clearTimer_.setInterval(kClearAfterDragMs);
    // Ends the highlight that a released drag leaves behind, 2000 ms after the release.
    connect(&clearTimer_, &QTimer::timeout, this, [this] {
        if (isVisible())
            setHighlighted_(-1);
    });
}

void TrendChart::setPoints(const QList<ChartPoint>& points)
{
    // Setting the same data again keeps the highlight and does not restart the drawing.
    if (points == points_)
        return;
    points_ = points;
    // The old index may lie past the end of the new list, and a pending clear belongs to the old
    // highlight.
    highlighted_ = -1;
    clearTimer_.stop();
    // Before the first show the points are only stored; showEvent starts the tween then.
    if (started_)
        startDrawIn_();
    update();
}

void TrendChart::setColors(TvColor color, TvColor color2)
{
    color_ = color;
    color2_ = color2;
    update();
}

void TrendChart::setLabels(const QString& label, const QString& label2)
{
    label_ = label;
    label2_ = label2;
    update();
}

void TrendChart::setCurrency(const QString& currency)
{
    currency_ = currency;
    update();
}

void TrendChart::setChartHeight(int height)
{
    height_ = std::max(0, height);
    setFixedHeight(height_);
    update();
}

double TrendChart::progress() const
{
    return drawIn_->value();
}

void TrendChart::startDrawIn_()
{
    started_ = true;
    // Without decorative motion the tween lands at once.
    drawIn_->jumpTo(0.0);
    drawIn_->animateTo(1.0);
}

TrendGeometry TrendChart::plotGeometry() const
{
    // Built anew on each call, so no cached geometry can go stale after a resize, new points or a
    // tween step.
    return TrendGeometry(QSizeF(width(), height_), points_, progress());
}

QSize TrendChart::sizeHint() const
{
    return QSize(420, height_);
}

QSize TrendChart::minimumSizeHint() const
{
    return QSize(0, height_);
}

void TrendChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_)
        startDrawIn_();
}

void TrendChart::highlightAt_(double x)
{
    // With no points there is no index to pick, so the geometry is not asked.
    if (points_.isEmpty())
        return;
    setHighlighted_(plotGeometry().indexAt(x));
}

void TrendChart::setHighlighted_(int index)
{
    // Moves that stay on one point cause no repaint.
    if (index == highlighted_)
        return;
    highlighted_ = index;
    update();
}

void TrendChart::mouseMoveEvent(QMouseEvent* event)
{
    highlightAt_(event->position().x());
}

void TrendChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    // A new press within the 2000 ms cancels the clear of the previous release, which would
    // otherwise take the highlight away in the middle of this drag.
    clearTimer_.stop();
    highlightAt_(event->position().x());
}

void TrendChart::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a left press that began here; others go to the base class.
    if (event->button() != Qt::LeftButton || !dragging_)
        return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    clearTimer_.start();
}

void TrendChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // During a drag the highlight outlives the pointer leaving the widget; the release then hands
    // it to the timer.
    if (!dragging_)
        setHighlighted_(-1);
}

double TrendChart::readoutHeight_() const
{
    const QFontMetricsF small(AppTextStyles::font(TextRole::caption, QFont::DemiBold));
    const QFontMetricsF amount(AppTextStyles::font(TextRole::footnote, QFont::ExtraBold));
    const double line = std::max(small.height(), amount.height());
    int lines = 1;
    // value2 is optional for each point, so the card's height can change from one point to the
    // next.
    if (highlighted_ >= 0 && highlighted_ < points_.size() && points_.at(highlighted_).value2)
        lines = 2;
    // Must match the steps paintReadout_ takes down the card: the label line, then 3 pixels and
    // one line for each series. With a label height of 14 and a line of 16, one series gives 16 +
    // 14 + 19 = 49 and two give 68.
    return 2 * kCardPadV + small.height() + lines * (3 + line);
}

QRectF TrendChart::readoutRect() const
{
    // The empty rectangle for -1 or an index out of range is what tells paintEvent to draw no
    // card.
    if (highlighted_ < 0 || highlighted_ >= points_.size())
        return {};
    return QRectF(plotGeometry().cardLeft(highlighted_), 0, TrendGeometry::kCardWidth, readoutHeight_());
}

void TrendChart::paintSeries_(QPainter& p, const TrendGeometry& g, bool second, const QColor& color) const
{
    const int n = g.count();
    // Only the first series is shaded, and before its line, so the line stays on top. The fade
    // spans the whole plot, from 0.28 opacity at its top to none at its bottom.
    if (!second && g.hasArea()) {
        const QRectF plot = g.plot();
        QLinearGradient fade(QPointF(0, plot.top()), QPointF(0, plot.bottom()));
        QColor top = color;
        top.setAlphaF(0.28f);
        QColor bottom = color;
        bottom.setAlphaF(0.0f);
        fade.setColorAt(0, top);
        fade.setColorAt(1, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(fade);
        p.drawPath(g.area());
    }
    // A single point has no line to draw.
    if (n > 1) {
        QPen pen(color, 2.6);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(g.line(second));
    }
    if (!g.showDots())
        return;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const QPointF c = g.point(i, second);
        if (i == highlighted_) {
            QColor halo = color;
            halo.setAlphaF(0.2f);
            p.setBrush(color);
            p.drawEllipse(c, 5, 5);
            // The halo is painted second but at 0.2 opacity, so the solid dot of radius 5 shows
            // through it.
            p.setBrush(halo);
            p.drawEllipse(c, 9, 9);
        } else {
            p.setBrush(color);
            p.drawEllipse(c, 2.6, 2.6);
        }
    }
}

void TrendChart::paintReadout_(QPainter& p, const QRectF& card) const
{
    // Needs a valid highlighted_, as at() does not accept an index out of range. paintEvent
    // ensures it by calling this only when readoutRect is not empty.
    const ChartPoint& point = points_.at(highlighted_);
    ShadowPainter::paint(p, card, kCardRadius, cardShadow());
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::darker.color());
    p.drawRoundedRect(card, kCardRadius, kCardRadius);

    const QFont small = AppTextStyles::font(TextRole::caption, QFont::DemiBold);
    const QFont name = AppTextStyles::font(TextRole::caption);
    const QFont amount = AppTextStyles::font(TextRole::footnote, QFont::ExtraBold);
    const QFontMetricsF sm(small);
    const QFontMetricsF nm(name);
    const QFontMetricsF am(amount);
    const double lineH = std::max(sm.height(), am.height());
    const QColor pale = AppColors::onDark.color();

    const QRectF inner = card.adjusted(kCardPadH, kCardPadV, -kCardPadH, -kCardPadV);
    double y = inner.top();
    p.setFont(small);
    p.setPen(pale);
    p.drawText(QRectF(inner.left(), y, inner.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(point.label, Qt::ElideRight, inner.width()));
    y += sm.height();

    // Captures y by reference, so each call draws one row and leaves y below it for the next.
    auto seriesLine = [&](const QColor& dot, const QString& label, double value) {
        y += 3;
        const QRectF row(inner.left(), y, inner.width(), lineH);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(row.left() + 4, row.center().y()), 4, 4);
        const QString money = Fmt::money(value, currency_);
        const double moneyW = am.horizontalAdvance(money);
        p.setFont(amount);
        p.setPen(AppColors::white.color());
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, money);
        const double nameLeft = row.left() + 8 + 6;
        // The name takes what the dot, the gaps and the amount leave: with 140 inside and an
        // amount of 60, it starts 14 in and gets 140 - 60 - 6 - 14 = 60. A long amount brings this
        // down to 0, never below, and the name is elided.
        const double nameW = std::max(0.0, row.right() - moneyW - 6 - nameLeft);
        p.setFont(name);
        p.setPen(pale);
        p.drawText(QRectF(nameLeft, y, nameW, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   nm.elidedText(label, Qt::ElideRight, nameW));
        y += lineH;
    };
    seriesLine(color_.color(), label_, point.value);
    if (point.value2)
        seriesLine(color2_.color(), label2_, *point.value2);
}

void TrendChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::LeftToRight);

    // Returns before the geometry and the first() and last() calls below, which need at least one
    // point.
    if (points_.isEmpty()) {
        kEmptyIcon.paint(p, QRectF(rect()), 44, AppColors::faint.color(), Qt::LeftToRight);
        return;
    }

    const TrendGeometry g = plotGeometry();
    const QRectF plot = g.plot();
    const double w = width();

    p.setPen(QPen(AppColors::border.color(), 1));
    for (int k = 0; k <= 3; ++k) {
        const double y = g.guideY(k);
        p.drawLine(QPointF(TrendGeometry::kSide, y), QPointF(w - TrendGeometry::kSide, y));
    }
    // The zero line is drawn only when the geometry gives a position for it.
    if (const auto zero = g.zeroY()) {
        p.setPen(QPen(AppColors::muted.withOpacity(0.4), 1));
        p.drawLine(QPointF(plot.left(), *zero), QPointF(plot.right(), *zero));
    }

    // The second series goes first, so the first one's area and line lie over it.
    if (g.hasSecond())
        paintSeries_(p, g, true, color2_.color());
    paintSeries_(p, g, false, color_.color());

    if (highlighted_ >= 0 && highlighted_ < points_.size()) {
        const double x = g.x(highlighted_);
        p.setPen(QPen(AppColors::muted.withOpacity(0.35), 1));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    // Only the ends are named: the other periods would not fit under a dense series.
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(AppColors::muted.color());
    // The labels stand on the bottom edge of the widget and share one box, one aligned left and
    // the other right.
    const double labelTop = height() - fm.height();
    const double labelW = std::max(0.0, w - 2 * TrendGeometry::kSide);
    p.drawText(QRectF(TrendGeometry::kSide, labelTop, labelW, fm.height()), Qt::AlignLeft | Qt::AlignBottom,
               points_.first().label);
    // With a single point the first and last labels are the same, so it is named once.
    if (points_.size() > 1)
        p.drawText(QRectF(TrendGeometry::kSide, labelTop, labelW, fm.height()), Qt::AlignRight | Qt::AlignBottom,
                   points_.last().label);

    // Painted last, so the card covers the lines, dots and labels beneath it.
    const QRectF card = readoutRect();
    if (!card.isEmpty())
        paintReadout_(p, card);
}
