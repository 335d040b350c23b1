/*
 * Shows the HR sections as a row of chips and rebuilds the row when the attendance flag notifies.
 * A tap runs from the chip through tap_ to the shell, the callback or a route. The hidden
 * horizontal scroll bar is the shared state: wheel and drag set its value, and its value and range
 * decide which edge fades show. Presses on the row and on its chips pass through one event filter,
 * which turns a long enough sideways move into scrolling and keeps it from ending as a tap.
 */
#include "features/hr/widgets/hr_section_bar.h"
#include "features/hr/hr.h"

#include "core/utils/detached.h"
#include "features/hr/hr_routes.h"
#include "features/hr/model/hr_state.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The page's colour thinning out towards the row: more chips lie under it.
class EdgeFade : public QWidget {
public:
    EdgeFade(bool atStart, QWidget* parent) : QWidget(parent), atStart_(atStart)
    {
        // The fade lies above the chips, so presses and moves have to fall through to the chip
        // underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The start edge is the left one in left to right, the right one in right to left.
        const bool left = atStart_ == (layoutDirection() == Qt::LeftToRight);
        // The gradient starts solid at the outer edge and thins inwards. For the end fade in right
        // to left both sides of the comparison above are false, so `left` is true and the solid
        // side is the left one.
        QLinearGradient g(left ? rect().topLeft() : rect().topRight(), left ? rect().topRight() : rect().topLeft());
        g.setColorAt(0, AppColors::page.color());
        g.setColorAt(1, AppColors::page.withOpacity(0));
        p.fillRect(rect(), g);
    }

private:
    bool atStart_;
};

// Any key but the first three gets the settings label, so a new section needs its own branch here.
const char* labelKey(const QString& key)
{
    if (key == QLatin1String(HrSectionBar::kTeam))
        return "hr.tab_team";
    if (key == QLatin1String(HrSectionBar::kToday))
        return "hr.tab_today";
    if (key == QLatin1String(HrSectionBar::kPayroll))
        return "hr.tab_payroll";
    return "hr.tab_settings";
}

} // namespace

HrSectionBar::HrSectionBar(QString current, std::function<void(const QString&)> onTab, QWidget* parent)
    : QScrollArea(parent), current_(std::move(current)), onTab_(std::move(onTab))
{
    setObjectName(QStringLiteral("hrSectionBar"));
    setFrameShape(QFrame::NoFrame);
    // The bars are only hidden: the horizontal one still keeps the range and value that the wheel,
    // the drag and the fades work with.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps the width adjustSize gives it instead of being squeezed into the viewport;
    // that is what gives the scroll bar a range.
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The 4 extra pixels are the row's top and bottom margins of 2 each.
    setFixedHeight(ChoiceChip::kHeight + 4);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    viewport()->setAutoFillBackground(false);

    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 2, 0, 2);
    rowLayout_->setSpacing(kGap);
    // The row has its layout before this call, as QScrollArea requires, and belongs to the scroll
    // area after it.
    setWidget(row_);
    row_->installEventFilter(this);

    // The fades are children of the bar, not of the row, so they stay at the edges while the chips
    // scroll beneath them.
    startFade_ = new EdgeFade(true, this);
    endFade_ = new EdgeFade(false, this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFades_(); });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeFades_(); });

    flagSub_ = HrState::I().attendance.listen([this](bool) { rebuild_(); });
    // Runs after both fades exist, because rebuild_ ends in placeFades_, which uses them.
    rebuild_();
}

HrSectionBar::~HrSectionBar() = default;

// With the flag off, a current "payroll" gives team, payroll, settings, while a current "today"
// gives all four.
QStringList HrSectionBar::sections(const QString& current, bool attendanceOn)
{
    QStringList out{QString::fromLatin1(kTeam)};
    // A page that shows today keeps its own chip.
    if (attendanceOn || current == QLatin1String(kToday))
        out << QString::fromLatin1(kToday);
    out << QString::fromLatin1(kPayroll) << QString::fromLatin1(kSettings);
    return out;
}

QStringList HrSectionBar::keys() const
{
    QStringList out;
    for (const ChoiceChip* c : chips_) {
        if (c)
            out << c->property("section").toString();
    }
    return out;
}

// Finds a chip by the property rebuild_ stored on it. The result is null for a section not offered
// now, and the pointer is good only until the next rebuild_.
ChoiceChip* HrSectionBar::chip(const QString& key) const
{
    for (ChoiceChip* c : chips_) {
        if (c && c->property("section").toString() == key)
            return c;
    }
    return nullptr;
}

void HrSectionBar::rebuild_()
{
    // The old chips go at once; they are deleted on the next turn.
    for (ChoiceChip* c : std::as_const(chips_)) {
        if (c)
            c->hide();
    }
    clearLayout(rowLayout_);
    chips_.clear();
    for (const QString& key : sections(current_, HrState::attendanceOn())) {
        auto* c = new ChoiceChip(TextKey(labelKey(key)));
        c->setObjectName(QStringLiteral("hrSection.") + key);
        c->setProperty("section", key);
        c->setSelected(key == current_);
        connect(c, &ChoiceChip::tapped, this, [this, key] { tap_(key); });
        // Presses on a chip go to the chip and not to the row, so the filter sits on both; with
        // the row alone a drag could start only in the gaps.
        c->installEventFilter(this);
        rowLayout_->addWidget(c);
        chips_ << c;
    }
    // The area does not resize the row, so it is fitted to the new chips here; the fades follow,
    // since the scroll range may have changed.
    row_->adjustSize();
    placeFades_();
}

void HrSectionBar::tap_(const QString& key)
{
    if (key == current_)
        return;
    // Checked before the callback, so `onTab_` never receives "team".
    if (key == QLatin1String(kTeam)) {
        AppNav::section(QString::fromLatin1(HrRoutes::kTeam));
        return;
    }
    if (onTab_) {
        onTab_(key);
        return;
    }
    detached(AppNav::to(QString::fromLatin1(HrRoutes::kBoard), Json{{"tab", key.toStdString()}}));
}

// Asks for the width of the whole row, so a layout with enough room shows it without scrolling;
// the height is the fixed one.
QSize HrSectionBar::sizeHint() const
{
    return QSize(row_->sizeHint().width(), height());
}

// A row 400 wide in a viewport of 300 has the range 0 to 100: at 40 both ends have more, at 0 only
// the end. Without overflow minimum and maximum are equal and neither has.
bool HrSectionBar::moreAtStart() const
{
    return horizontalScrollBar()->value() > horizontalScrollBar()->minimum();
}

bool HrSectionBar::moreAtEnd() const
{
    return horizontalScrollBar()->value() < horizontalScrollBar()->maximum();
}

void HrSectionBar::placeFades_()
{
    // In a narrow bar the fades shrink so that together they cover at most half: 80 wide gives 20
    // each, and from 112 on they have the full 28.
    const int w = qMin(kFadeWidth, width() / 4);
    const QRect left(0, 0, w, height());
    const QRect right(width() - w, 0, w, height());
    // The scroll bar runs from the start edge in either direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    startFade_->setGeometry(rtl ? right : left);
    endFade_->setGeometry(rtl ? left : right);
    startFade_->setVisible(moreAtStart());
    endFade_->setVisible(moreAtEnd());
    startFade_->raise();
    endFade_->raise();
}

void HrSectionBar::resizeEvent(QResizeEvent* event)
{
    // The base class goes first because it updates the scroll range that placeFades_ reads.
    QScrollArea::resizeEvent(event);
    placeFades_();
}

void HrSectionBar::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        row_->adjustSize();
        placeFades_();
    }
}

void HrSectionBar::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = horizontalScrollBar();
    // Nothing to scroll: the ignored event goes on to the parent, such as a scrolling page around
    // the bar.
    if (bar->maximum() <= bar->minimum()) {
        event->ignore();
        return;
    }
    // A plain wheel turns the row; a sideways wheel or touchpad moves it as it is.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    int delta = 0;
    if (!pixels.isNull())
        delta = qAbs(pixels.x()) > qAbs(pixels.y()) ? -pixels.x() : -pixels.y();
    else
        delta = (qAbs(angle.x()) > qAbs(angle.y()) ? -angle.x() : -angle.y()) * bar->singleStep() / 40;
    // The bar's value grows leftwards in right to left, so a sideways movement is mirrored; a
    // plain wheel still moves towards the end when turned down.
    if (layoutDirection() == Qt::RightToLeft && qAbs(angle.x()) > qAbs(angle.y()))
        delta = -delta;
    const int before = bar->value();
    bar->setValue(before + delta);
    // setValue clamps, so an unchanged value means the row is at its end and the parent may scroll
    // instead.
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}

bool HrSectionBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && widget) {
            pressed_ = true;
            dragging_ = false;
            // Global, because the chip itself moves under the pointer while the row scrolls and
            // its local positions would shift with it.
            pressAt_ = e->globalPosition().toPoint();
            pressScroll_ = horizontalScrollBar()->value();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The move sent below comes back through this filter at once. `releasing_` lets it pass to
        // the chip; otherwise it would be taken for a drag of thousands of pixels.
        if (!pressed_ || releasing_ || !(e->buttons() & Qt::LeftButton))
            break;
        const int dx = e->globalPosition().toPoint().x() - pressAt_.x();
        // Exactly 8 pixels still counts as a tap and 9 starts the drag; only sideways distance is
        // measured.
        if (!dragging_ && qAbs(dx) <= kDragSlop)
            break;
        if (!dragging_) {
            dragging_ = true;
            // The chip under the press lets it go: a drag is no tap.
            if (widget && widget != row_) {
                // A point far outside with the left button still held looks like the pointer
                // sliding off the chip.
                QMouseEvent away(QEvent::MouseMove, QPointF(-10000, -10000), QPointF(-10000, -10000),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                releasing_ = true;
                QApplication::sendEvent(widget, &away);
                releasing_ = false;
            }
        }
        const int sign = layoutDirection() == Qt::RightToLeft ? 1 : -1;
        // Counted from the scroll value at the press, not from the last move. Pressed at 100 and
        // moved 50 to the left, the bar goes to 150 in left to right and to 50 in right to left.
        horizontalScrollBar()->setValue(pressScroll_ + sign * dx);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool wasDrag = dragging_;
        pressed_ = false;
        dragging_ = false;
        // The chip does not see the release that ends a drag, so it cannot count it as a tap.
        if (wasDrag)
            return true;
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

QWidget* hrSectionBar(const QString& current, std::function<void(const QString&)> onTab)
{
    return new HrSectionBar(current, std::move(onTab));
}
