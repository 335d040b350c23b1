/*
 * Builds the check-in card and its punch button, each painting its own background behind child
 * widgets. The card makes all its parts once; show_ then fills them and picks which are visible
 * from the AttendanceCardState, and runs again when the status or the busy flag changes. The
 * button keeps its look, busy flag and callback, and sync_ applies all three after any change. A
 * punch goes from the button to the state, and its progress returns to the button through show_.
 */
#include "features/hr/attendance/attendance_card.h"

#include "core/utils/detached.h"
#include "features/hr/hr.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// An icon without a direction of its own: the same in both directions.
IconLabel* plainIcon(TvIcon icon, int size, TvColor color)
{
    auto* label = new IconLabel(icon, size, color);
    // A direction set explicitly is no longer inherited from the parent, so a right-to-left page
    // leaves this label as it is.
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

} // namespace

PunchButton::PunchButton(QWidget* parent) : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("punchButton"));
    setScale(kButtonScale);
    setFixedHeight(AttendanceCard::kButtonHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(22, 0, 22, 0);
    row->setSpacing(10);
    // This stretch and its twin after the label keep the icon and text centred at any button
    // width.
    row->addStretch(1);
    // Sign-in and sign-out arrows point the way of the text.
    icon_ = new IconLabel(AppIcons::signIn, 20, AppColors::dark);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    // The spinner stands beside the icon in the row; sync_ shows one and hides the other, so they
    // take turns in the same place.
    spinner_ = new BusySpinner(AttendanceCard::kSpinnerSize, 2.5, AppColors::dark);
    spinner_->setObjectName(QStringLiteral("punchSpinner"));
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    label_ =
        new TextLine(TextKey("hr.btn_check_in"), AppTextStyles::font(TextRole::button, QFont::Bold), AppColors::dark);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setChild(face);
    // The class gives icon_, spinner_ and label_ no starting value, so sync_ must not run before
    // all three are made.
    sync_();
}

void PunchButton::setLook(bool checkIn)
{
    checkIn_ = checkIn;
    sync_();
}

void PunchButton::setBusy(bool busy)
{
    busy_ = busy;
    sync_();
}

void PunchButton::setOnPunch(std::function<void()> onPunch)
{
    // A callback set during a punch is only kept; sync_ hands it to the tap handler once busy is
    // false again.
    onPunch_ = std::move(onPunch);
    sync_();
}

QString PunchButton::text() const
{
    return label_->text();
}

void PunchButton::sync_()
{
    icon_->setIcon(checkIn_ ? AppIcons::signIn : AppIcons::signOut);
    icon_->setVisible(!busy_);
    spinner_->setVisible(busy_);
    // The cast holds because the constructor makes spinner_ as a BusySpinner. Spinning stops
    // together with hiding.
    static_cast<BusySpinner*>(spinner_)->setSpinning(busy_);
    // Busy wins over the look: while a punch runs, the label is the waiting text for check-in and
    // check-out alike.
    label_->setText(TextKey(busy_ ? "hr.loc_wait" : checkIn_ ? "hr.btn_check_in" : "hr.btn_check_out"));
    // While a punch runs the button takes no taps.
    setOnTap(busy_ ? std::function<void()>() : onPunch_);
    // The background colour depends on checkIn_ and busy_ and is drawn in paintEvent, so the
    // button itself needs a repaint besides its children.
    update();
}

void PunchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (busy_)
        p.setOpacity(0.85);
    // The half-pixel inset keeps the smoothed edge inside the widget. At the fixed height of 54
    // the box is 53 high, and a radius of 26.5 gives fully round ends.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush((checkIn_ ? AppColors::lime : AppColors::orange).color());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

AttendanceCard::AttendanceCard(QWidget* parent) : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("attendanceCard"));
    setScale(kCardScale);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* content = new QWidget;
    row_ = new QBoxLayout(QBoxLayout::LeftToRight, content);
    row_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row_->setSpacing(16);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    clock_ = new TextLine(QString(), AppTextStyles::font(TextRole::headlineLarge, QFont::Bold, TextFamily::latin),
                          AppColors::lime);
    clock_->setObjectName(QStringLiteral("attendanceClock"));
    clock_->setForceLtr(true);
    // Its digits run left to right; the line itself stands at the card's start side.
    column->addWidget(clock_, 0, Qt::AlignLeading);
    status_ = wrappingText(
        new TextLine(QString(), AppTextStyles::font(TextRole::message, QFont::DemiBold), AppColors::white), 2);
    status_->setObjectName(QStringLiteral("attendanceStatus"));
    column->addWidget(status_);
    shift_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::onDark);
    shift_->setObjectName(QStringLiteral("attendanceShift"));
    column->addWidget(shift_);
    geo_ = new QWidget;
    auto* geoRow = new QHBoxLayout(geo_);
    geoRow->setContentsMargins(0, 2, 0, 0);
    geoRow->setSpacing(6);
    geoRow->addWidget(plainIcon(AppIcons::mapPin, 15, AppColors::onDark), 0, Qt::AlignTop);
    geoText_ = wrappingText(new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::onDark), 2);
    geoText_->setObjectName(QStringLiteral("attendanceGeo"));
    geoRow->addWidget(geoText_, 1);
    column->addWidget(geo_);
    row_->addWidget(texts, 1);

    auto* action = new QWidget;
    auto* actionColumn = new QVBoxLayout(action);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    button_ = new PunchButton;
    button_->setOnPunch([this] { detached(state_->punch()); });
    actionColumn->addWidget(button_);
    managerOnly_ = wrappingText(
        new TextLine(TextKey("hr.pc_manager_only"), AppTextStyles::font(TextRole::message), AppColors::onDark), 2);
    managerOnly_->setObjectName(QStringLiteral("attendanceManagerOnly"));
    actionColumn->addWidget(managerOnly_);
    done_ = new QWidget;
    done_->setObjectName(QStringLiteral("attendanceDone"));
    auto* doneRow = new QHBoxLayout(done_);
    doneRow->setContentsMargins(0, 0, 0, 0);
    doneRow->setSpacing(8);
    doneRow->addWidget(plainIcon(AppIcons::checkCircle, 22, AppColors::lime));
    doneRow->addWidget(
        new TextLine(TextKey("hr.pc_all_done"), AppTextStyles::font(TextRole::tileTitle), AppColors::lime));
    actionColumn->addWidget(done_);
    row_->addWidget(action, 0, Qt::AlignVCenter);
    setChild(content);

    // The route is asked for at the tap and not here, so it follows the status known by then.
    setOnTap([this] { detached(AppNav::to(state_->tapRoute())); });

    AttendanceCardState* s = state_.get();
    const auto refresh = [this] { show_(); };
    subs_.push_back(s->me.listen([refresh](const auto&) { refresh(); }));
    subs_.push_back(s->busy.listen([refresh](bool) { refresh(); }));
    // The clock text goes straight to its line, so a change of time does not run all of show_.
    subs_.push_back(s->clockText.listen([this](const QString& text) { clock_->setText(text); }));
    // While there is no status, this hides the card. load is started last, when the listeners that
    // will show its result are in place.
    show_();
    detached(s->load());
}

AttendanceCard::~AttendanceCard()
{
    // Drops the subscriptions first, while the state and the widgets their listeners use still
    // exist.
    subs_.clear();
}

void AttendanceCard::show_()
{
    AttendanceCardState* s = state_.get();
    const std::optional<AttendanceMe>& me = s->me.get();
    // Hiding and returning belong together: everything below reads through me, which must hold a
    // value.
    setVisible(me.has_value());
    if (!me)
        return;
    // The listener only brings later changes, so the current time is also copied here.
    clock_->setText(s->clockText.get());
    status_->setText(s->statusLine());
    const std::optional<UiText> shift = s->shiftLine();
    // Without a shift the line is emptied as well as hidden, so an old shift's text does not
    // linger in it.
    shift_->setText(shift.value_or(UiText()));
    shift_->setVisible(shift.has_value());
    geoText_->setText(TextKey("hr.pc_geo_note", {{QStringLiteral("m"), QString::number(me->radius)}}));
    geo_->setVisible(me->geoRequired);
    // One action value drives the button, the manager-only text and the done mark, so no two of
    // them show together; a value matching none of them hides all three.
    const AttendanceCardState::Action action = s->action();
    const bool punch =
        action == AttendanceCardState::Action::checkIn || action == AttendanceCardState::Action::checkOut;
    // For any action but check-in the button gets the check-out look, which does not matter for
    // the others because the button is hidden then.
    button_->setLook(action == AttendanceCardState::Action::checkIn);
    button_->setBusy(s->busy.get());
    button_->setVisible(punch);
    managerOnly_->setVisible(action == AttendanceCardState::Action::managerOnly);
    done_->setVisible(action == AttendanceCardState::Action::done);
    arrange_();
}

bool AttendanceCard::isWrapped() const
{
    // The row's direction is the only record of the wrapped state, so there is no separate flag to
    // keep in step.
    return row_->direction() == QBoxLayout::TopToBottom;
}

void AttendanceCard::arrange_()
{
    // At a width of 479 the action moves under the texts; at 480 it stays beside them.
    const bool wrap = width() < kWrapWidth;
    const QBoxLayout::Direction direction = wrap ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (row_->direction() != direction)
        row_->setDirection(direction);
}

void AttendanceCard::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    // Runs after the base class has handled the resize and uses the new width, so the card can
    // switch its arrangement while it is being resized.
    arrange_();
}

void AttendanceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The gradient runs from the top left to the bottom right corner of the inset box, so it
    // stretches with the card.
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, AppColors::darker.color());
    g.setColorAt(1, AppColors::darkFixed.color());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, kRadius, kRadius);
}

// The card is returned without a parent, so the caller has to place it in a layout or otherwise
// own it.
QWidget* attendanceCard(std::function<void()> onLoaded)
{
    auto* card = new AttendanceCard;
    // The constructor has already started load, so the callback hears only signals sent after this
    // connection. With the card as context, it is never called once the card is gone.
    if (onLoaded)
        QObject::connect(card->state(), &AttendanceCardState::loaded, card, std::move(onLoaded));
    return card;
}
