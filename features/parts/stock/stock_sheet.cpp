/*
 * Builds the form for one stock movement and keeps it in step with its controller. Taps and typing
 * write to the controller's state, and listeners on that state redraw the count, the button states
 * and the stock that would remain. The constructor has to create the stepper and the line below it
 * before its first call of showCount_, which writes to all of them. Confirm gathers the purchase
 * data where a purchase is offered, hands it to the controller's save and waits in a detached
 * coroutine, during which the sheet may go away. A saved movement closes the overlay with true,
 * and showStockSheet passes that on.
 */
#include "features/parts/stock/stock_sheet.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "features/parts/model/buy_mode.h"
#include "features/parts/widgets/buy_fields.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/motion/scale_effect.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 20;

} // namespace

StockSheet::StockSheet(const Json& part, const QString& mode, QWidget* parent)
    : QWidget(parent), controller_(part, mode)
{
    // The cost starts from the part's own unit cost. The field made in purchase_() edits this
    // text, and confirm() parses it back to a number.
    costText_.set(moneyInput(controller_->record().unitCost));
    setObjectName(QStringLiteral("stockSheet"));
    StockSheetController* c = controller_.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 4, kPadding, kPadding);
    column->setSpacing(12);
    auto* title = new TextLine(TextKey(c->use() ? "parts.use" : "parts.restock"),
                               AppTextStyles::font(TextRole::titleLarge, QFont::Bold),
                               c->use() ? AppColors::danger : AppColors::success);
    column->addWidget(title);
    auto* name = new TextLine(c->record().name, AppTextStyles::font(TextRole::note), AppColors::muted);
    name->setMaxLines(2);
    column->addWidget(name);
    column->addWidget(stepper_());
    after_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::muted);
    after_->setObjectName(QStringLiteral("stockAfter"));
    column->addWidget(after_, 0, Qt::AlignHCenter);
    if (c->offersPurchase())
        column->addWidget(purchase_());
    note_ = new AppTextField(c->note);
    note_->setObjectName(QStringLiteral("stockNote"));
    note_->setLabel(TextKey("parts.note"));
    note_->setHint(TextKey("parts.note_hint"));
    note_->setOptional(true);
    column->addWidget(note_);
    // Taken before Confirm is added, so it is the index at which the actions begin. Title, name,
    // stepper, resulting stock and note give 5; with the purchase block it is 6.
    const int actions = column->count();
    confirm_ = new AppButton(TextKey("common.confirm"), [this] { confirm(); });
    confirm_->setObjectName(QStringLiteral("stockConfirm"));
    confirm_->setKind(c->use() ? BtnKind::danger : BtnKind::primary);
    confirm_->setExpand(true);
    column->addWidget(confirm_);
    // A short window scrolls the fields; Confirm stays in view.
    scrollAboveActions(column, actions);

    subs_.push_back(c->qty.listen([this](int) { showCount_(); }));
    subs_.push_back(c->saving.listen([this](bool busy) { confirm_->setLoading(busy); }));
    // The first values are written by hand; later ones come through the qty listener above.
    showCount_();
}

// Members are destroyed in reverse order of declaration, so the subscriptions in subs_ go before
// controller_, whose observables they listen to.
StockSheet::~StockSheet() = default;

// Mode and supplier go straight to the controller through the two callbacks, while the cost stays
// in costText_ until confirm() reads it.
QWidget* StockSheet::purchase_()
{
    StockSheetController* c = controller_.get();
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    buy_ = new BuyFields(
        c->buyMode.get(), c->buySupplier, [c](const QString& mode) { c->buyMode.set(mode); },
        [c](std::optional<qint64> supplier) { c->buySupplier = supplier; });
    column->addWidget(buy_);
    cost_ = new AppTextField(costText_);
    cost_->setObjectName(QStringLiteral("stockCost"));
    cost_->setLabel(TextKey("parts.cost"));
    cost_->setLtr(true);
    cost_->setInputFormatters(moneyFormatters());
    cost_->setKeyboardType(KeyboardType::decimal);
    if (SessionService::I())
        cost_->setPrefixText(SessionService::I()->currency());
    column->addWidget(cost_);
    // A restock that is not booked as a purchase has no cost to enter, and body_() sends none for
    // that mode. The direct call below sets the field for the mode the sheet opens with, the
    // subscription follows later taps. Both come after addWidget() has given the field a parent,
    // as showing a widget without one would open it as a window.
    const auto showCost = [this](const QString& mode) { cost_->setVisible(mode != BuyMode::kNone); };
    showCost(c->buyMode.get());
    subs_.push_back(c->buyMode.listen(showCost));
    return host;
}

// The buttons change only qty in the controller. The number and the enabled states come back
// through showCount_(), so a change of qty from elsewhere is shown in the same way.
QWidget* StockSheet::stepper_()
{
    StockSheetController* c = controller_.get();
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(18);
    row->addStretch(1);
    minus_ = new CircleBtn(AppIcons::minusBold, [c] { c->lower(); });
    minus_->setObjectName(QStringLiteral("stockMinus"));
    plus_ = new CircleBtn(AppIcons::plusBold, [c] { c->raise(); });
    plus_->setObjectName(QStringLiteral("stockPlus"));
    count_ = new TextLine(QString(), AppTextStyles::font(TextRole::displaySmall, QFont::ExtraBold), AppColors::ink);
    count_->setObjectName(QStringLiteral("stockCount"));
    // The buttons stay in place when 9 becomes 10, as long as the digits fit in this width.
    count_->setMinimumWidth(90);
    count_->setAlignment(Qt::AlignCenter);
    row->addWidget(minus_);
    row->addWidget(count_);
    row->addWidget(plus_);
    row->addStretch(1);
    return host;
}

// Writes everything that follows from qty. Taking from a stock of 5, a count of 2 leaves 3 with
// both buttons enabled; a count of 5 leaves 0 and disables plus.
void StockSheet::showCount_()
{
    StockSheetController* c = controller_.get();
    const QString shown = QString::number(c->qty.get());
    // Compared before setText() replaces the old number. An empty text means the first showing,
    // which does not animate, and neither does an unchanged count.
    if (!count_->text().isEmpty() && count_->text() != shown && Motion::on())
        popCount_();
    count_->setText(shown);
    minus_->setEnabled(c->canLower());
    plus_->setEnabled(c->canRaise());
    after_->setText(TextKey("parts.after", {{QStringLiteral("n"), QString::number(c->after())}}));
}

// A widget gets a show event each time it is shown, and faded_ keeps the fade to the first. It is
// set before the motion check, so a sheet first shown with motion off does not fade in later
// either.
void StockSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (faded_)
        return;
    faded_ = true;
    if (!Motion::on())
        return;
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    // A child of the effect, so it goes when setGraphicsEffect(nullptr) deletes the effect. No
    // start value is set: the animation begins at the current opacity, the 0 given above.
    auto* anim = new QPropertyAnimation(fade, "opacity", fade);
    anim->setDuration(kFadeMs);
    anim->setEndValue(1.0);
    // Once in, the sheet draws without the effect.
    connect(anim, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    anim->start();
}

// The effect and its animation are made at the first change of the count and reused after that.
// The count line owns the effect, the sheet owns the animation.
void StockSheet::popCount_()
{
    // The new count grows into place.
    if (!countScale_) {
        countScale_ = new ScaleEffect(count_);
        count_->setGraphicsEffect(countScale_);
        countAnim_ = new QPropertyAnimation(countScale_, "scale", this);
        countAnim_->setDuration(kCountMs);
        countAnim_->setEasingCurve(QEasingCurve::OutBack);
    }
    // On a quick second tap the animation may still be running, and start() does nothing then.
    // Stopping first makes each new count grow from 0.6 again.
    countAnim_->stop();
    countAnim_->setStartValue(0.6);
    countAnim_->setEndValue(1.0);
    countAnim_->start();
}

void StockSheet::confirm()
{
    // The sheet is passed as a parameter and not captured: parameters are kept in the coroutine's
    // frame, while captures live in the lambda object, which is gone once this statement ends.
    detached([](QPointer<StockSheet> self) -> QCoro::Task<> {
        // Stays empty when no purchase is offered. A mode of kNone is passed on as it is and
        // dropped by body_().
        std::optional<StockSheetController::Purchase> purchase;
        StockSheetController* c = self->controller_.get();
        if (c->offersPurchase())
            purchase = StockSheetController::Purchase{c->buyMode.get(), parseMoney(self->costText_.get()),
                                                      c->buySupplier ? std::optional<Json>(Json(*c->buySupplier))
                                                                     : std::nullopt};
        const bool saved = co_await c->save(purchase);
        // The user may have dismissed the sheet during the wait, so the pointer is checked again.
        // After a failed save the sheet stays open with its entries, ready for another try.
        if (saved && self)
            AppOverlay::close(self, true);
    }(QPointer<StockSheet>(this)));
}

QCoro::Task<bool> showStockSheet(Json part, QString mode)
{
    const std::optional<bool> saved = co_await showAppSheet<bool>(new StockSheet(part, mode), SheetOptions::fit());
    co_return saved.value_or(false);
}
