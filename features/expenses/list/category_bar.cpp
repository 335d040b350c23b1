/*
 * Draws the weighted category segments as one strip and lists the same segments as a legend below
 * it. `CategoryBar` hands new segments to its strip, which keeps the only copy, and then rebuilds
 * the legend from them. The strip's animation moves `progress_` from 0 to 1, and each step
 * repaints with rectangles computed afresh for that progress. Strip and dots both take their
 * colours from the segment's key, so they match.
 */
#include "features/expenses/list/category_bar.h"

#include "core/format/fmt.h"
#include "core/utils/bidi.h"
#include "features/expenses/widgets/expense_look.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kDot = 8;

// One entry of the legend: the category's dot, its label and its amount.
class LegendItem : public QWidget {
public:
    LegendItem(const BarSegment& segment, QWidget* parent = nullptr) : QWidget(parent), key_(segment.key)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* dot = new QWidget;
        dot->setFixedSize(kDot, kDot);
        row->addWidget(dot, 0, Qt::AlignVCenter);
        dot_ = dot;
        // The label goes in as a text key and the amount as finished text. The amount is wrapped
        // as a left-to-right run so that its digits and currency keep their order inside a
        // right-to-left label.
        const UiText text = UiText(TextKey(QStringLiteral("expenses.cat_") + segment.key))
                            + UiText(QStringLiteral(" · "))
                            + UiText(ltrRun(Fmt::money(segment.amount, storeCurrency())));
        text_ = new TextLine(text, AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::onDark);
        text_->setObjectName(QStringLiteral("legendText"));
        row->addWidget(text_);
        // The dot is a plain widget without a paint handler of its own, so this item paints it
        // from `eventFilter`.
        dot_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dot_ && event->type() == QEvent::Paint) {
            QPainter p(dot_);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(expenseColor(key_).color());
            p.drawEllipse(QRectF(dot_->rect()));
            // Returning true ends the paint event here; the dot's own handling never runs after
            // the circle is drawn.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QString key_;
    QWidget* dot_;
    TextLine* text_;
};

} // namespace

CategoryStrip::CategoryStrip(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grow_.setDuration(kGrowMs);
    grow_.setEasingCurve(QEasingCurve::OutCubic);
    grow_.setStartValue(0.0);
    grow_.setEndValue(1.0);
    // Each animation step stores the eased value and asks for a repaint; `paintEvent` reads
    // nothing but `progress_`, so width and opacity stay in step.
    connect(&grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
}

void CategoryStrip::setSegments(const QList<BarSegment>& segments)
{
    if (segments == segments_)
        return;
    segments_ = segments;
    // A running entrance is stopped before `progress_` is set, so that the new segments start from
    // zero rather than from wherever the old ones had got to.
    grow_.stop();
    if (!Motion::on()) {
        // With motion off the strip has to land on its final state at once, since no animation
        // step will come to raise `progress_`.
        progress_ = 1;
        update();
        return;
    }
    progress_ = 0;
    grow_.start();
}

QList<QRectF> CategoryStrip::segmentRects() const
{
    return rectsAt_(1);
}

// Shares out `width() * progress` by weight. With weights 3 and 1, a width of 200 and progress
// 0.5, the segments are 75 and 25 wide: left to right they start at 0 and 75, right to left at 125
// and 100, so the first one still touches the start edge.
QList<QRectF> CategoryStrip::rectsAt_(qreal progress) const
{
    QList<QRectF> out;
    int sum = 0;
    for (const BarSegment& s : segments_)
        sum += s.weight;
    // Guards the division below; no segments, or weights that sum to nothing, give an empty list,
    // and `paintEvent` then draws nothing.
    if (sum <= 0)
        return out;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = 0; // from the start side
    for (const BarSegment& s : segments_) {
        const qreal w = width() * progress * s.weight / sum;
        out.append(rtl ? QRectF(width() - x - w, 0, w, height()) : QRectF(x, 0, w, height()));
        x += w;
    }
    return out;
}

void CategoryStrip::paintEvent(QPaintEvent*)
{
    const QList<QRectF> rects = rectsAt_(progress_);
    if (rects.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(progress_);
    // The strip grows from the start side with its ends round all the way.
    QPainterPath clip;
    // The segments are plain rectangles laid edge to edge; the clip over their union rounds only
    // the two outer ends and leaves the inner joints straight.
    clip.addRoundedRect(rects.first().united(rects.last()), height() / 2.0, height() / 2.0);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < rects.size(); ++i) {
        p.setBrush(expenseColor(segments_.at(i).key).color());
        p.drawRect(rects.at(i));
    }
}

CategoryBar::CategoryBar(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    strip_ = new CategoryStrip;
    strip_->setObjectName(QStringLiteral("categoryStrip"));
    column->addWidget(strip_);
    legend_ = new QWidget;
    legend_->setObjectName(QStringLiteral("categoryLegend"));
    legendFlow_ = new FlowLayout(14, 6, legend_);
    legendFlow_->setCentered(true);
    column->addWidget(legend_);
}

QList<QWidget*> CategoryBar::legendItems() const
{
    QList<QWidget*> out;
    for (int i = 0; i < legendFlow_->count(); ++i) {
        if (QWidget* w = legendFlow_->itemAt(i)->widget())
            out.append(w);
    }
    return out;
}

void CategoryBar::setSegments(const QList<BarSegment>& segments)
{
    // The strip's copy is compared before it is replaced. Equal segments leave the legend's
    // widgets in place and do not restart the entrance.
    if (segments == strip_->segments())
        return;
    strip_->setSegments(segments);
    // The old entries go before the new ones are added, so the legend's order stays that of the
    // segments.
    clearLayout(legendFlow_);
    for (const BarSegment& s : segments)
        legendFlow_->addWidget(new LegendItem(s));
}
