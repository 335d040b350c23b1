/*
 * Nests the item column in a centring box, that in a scroll area and that in the aurora
 * background, then plays one entrance over the items. The constructor builds the nest and puts the
 * logo first; addItem extends both the layout and order_, and the first show turns order_ into
 * stagger timings. Items added after that first show are laid out but get no entrance. The static
 * helpers only style a text line and add nothing to the column.
 */
#include "ui/kit/layout/notice_column.h"

#include "ui/kit/layout/aurora_background.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/app_logo.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSidePadding = 24;
constexpr int kEndPadding = 32;

// Centres the column in the visible area, at most `kMaxWidth` wide, and asks for the height
// of its text at that width (a layout would measure wrapped texts at the full width).
class CentredBox : public QWidget {
public:
    explicit CentredBox(QWidget* child) : child_(child)
    {
        child_->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The box has no layout of its own, so the scroll area asks it for a height at a given
        // width only when the size policy carries this flag. Without it a long notice would not
        // get the height it needs to scroll.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAutoFillBackground(false);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return child_->heightForWidth(childWidth_(w)) + 2 * kEndPadding; }
    QSize sizeHint() const override
    {
        const int w = childWidth_(NoticeColumn::kMaxWidth + 2 * kSidePadding);
        return {w + 2 * kSidePadding, heightForWidth(w + 2 * kSidePadding)};
    }
    // A zero minimum lets the box shrink with the viewport, so texts wrap again instead of being
    // cut off where there is no horizontal scroll bar.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place_(); }
    bool event(QEvent* e) override
    {
        // With no layout here, nothing else reacts when the column's content changes size: the box
        // must pass the new height up and move the column itself.
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place_();
        }
        return QWidget::event(e);
    }

private:
    // A width of 500 leaves 452 between the paddings and is capped at 420; 300 gives 252; anything
    // under 48 gives 0 rather than a negative width.
    static int childWidth_(int w) { return std::max(0, std::min(NoticeColumn::kMaxWidth, w - 2 * kSidePadding)); }
    void place_()
    {
        const int w = childWidth_(width());
        const int h = child_->heightForWidth(w);
        // In a box of 500 by 800, a column 420 wide and 400 high lands at x 40, y 200. A column
        // too tall to centre still starts kEndPadding from the top.
        child_->setGeometry((width() - w) / 2, std::max(kEndPadding, (height() - h) / 2), w, h);
    }

    QWidget* child_;
};

} // namespace

NoticeColumn::NoticeColumn(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);

    column_ = new QWidget;
    auto* canvas = new CentredBox(column_);
    scroll_->setWidget(canvas);
    // The scroll area fills its widget by default; the aurora must show through.
    canvas->setAutoFillBackground(false);

    items_ = new QVBoxLayout(column_);
    items_->setContentsMargins(0, 0, 0, 0);
    items_->setSpacing(0);
    logo_ = new AppLogo(kLogoSize, true, true, Qt::white);
    items_->addWidget(logo_, 0, Qt::AlignHCenter);
    // The logo must stay at index 0: showEvent gives that entry its own animation and starts its
    // loop at 1.
    order_.append(logo_);

    outer->addWidget(new AuroraBackground(scroll_));
}

void NoticeColumn::addItem(QWidget* item, int gapBefore)
{
    items_->addSpacing(gapBefore);
    items_->addWidget(item);
    order_.append(item);
}

TextLine* NoticeColumn::title(const UiText& text)
{
    auto* line = new TextLine(text, AppTextStyles::font(TextRole::noticeTitle), AppColors::white);
    line->setAlignment(Qt::AlignHCenter);
    line->setLineHeight(1.25);
    return wrappingText(line, 3);
}

TextLine* NoticeColumn::paragraph(const UiText& text)
{
    auto* line = new TextLine(text, AppTextStyles::font(TextRole::lead), AppColors::onDark);
    line->setAlignment(Qt::AlignHCenter);
    line->setLineHeight(1.55);
    return wrappingText(line, 10);
}

TextLine* NoticeColumn::note(const UiText& text)
{
    auto* line = new TextLine(text, AppTextStyles::font(TextRole::message, QFont::Medium, TextFamily::latin),
                              AppColors::onDarkFaint);
    line->setAlignment(Qt::AlignHCenter);
    line->setForceLtr(true);
    return line;
}

StaggerEffect* NoticeColumn::entrance() const
{
    // The effect may be deleted once it is done; the QPointer then reads null, so it is tested
    // before isRunning.
    return entrance_ && entrance_->isRunning() ? entrance_.data() : nullptr;
}

void NoticeColumn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (played_)
        return;
    // Show events come again each time the widget is hidden and shown; the flag keeps the entrance
    // to the first one.
    played_ = true;
    QList<StaggerItem> items;
    items.append({logo_, 0, kLogoMs, 0, 0.6, QEasingCurve(QEasingCurve::OutBack)});
    // The index sets the start: the first item after the logo begins at 80 ms, the third at 240
    // ms, so they overlap the logo's 600 ms.
    for (qsizetype i = 1; i < order_.size(); ++i)
        items.append({order_[i], int(i) * kStepMs, kItemMs, kRisePx, 1.0, QEasingCurve(QEasingCurve::OutCubic)});
    entrance_ = StaggerEffect::play(column_, items);
}
