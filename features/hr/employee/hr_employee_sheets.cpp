/*
 * Builds the three sheets that write to a worker's file: paying a salary, giving an advance and
 * setting one day by hand. Each constructor lays out fields tied to the sheet's own values and
 * ends with a button kept out of the scrolled part. A press copies the values into a lambda that
 * calls the matching controller method; send() runs it, holds off a second press and closes the
 * sheet once the write succeeded. A write that returns false leaves the sheet open with what was
 * typed, ready for another try.
 */
#include "features/hr/employee/hr_employee_sheets.h"

#include "core/format/fmt.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/hr/employee/hr_employee_controller.h"
#include "features/hr/widgets/hr_time_field.h"
#include "features/hr/widgets/hr_times.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kButtonHeight = 52;

// Made with the sheet as parent, the layout is installed at once, and widgets added to it become
// the sheet's children and are deleted with it.
QVBoxLayout* sheetColumn(QWidget* sheet)
{
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);
    return column;
}

TextLine* sheetTitle(const UiText& text)
{
    auto* title = new TextLine(text, AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    return title;
}

QWidget* mutedLine(const UiText& text)
{
    return wrappingText(new TextLine(text, AppTextStyles::font(TextRole::note), AppColors::muted), 4);
}

// An amount typed left to right through the money formatters, the currency at its end.
AppTextField* amountInput(Obs<QString>& text, const UiText& label, const QString& currency)
{
    auto* field = new AppTextField(text);
    field->setLabel(label);
    field->setKeyboardType(KeyboardType::decimal);
    field->setInputFormatters(moneyFormatters());
    field->setLtr(true);
    // Without a currency the field gets no suffix at all, rather than an empty line at its end.
    if (!currency.isEmpty())
        field->setSuffix(
            new TextLine(currency, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted));
    return field;
}

// `label` is a translation key, not text to show.
AppTextField* noteInput(Obs<QString>& text, const char* label)
{
    auto* field = new AppTextField(text);
    field->setLabel(TextKey(label));
    field->setOptional(true);
    return field;
}

// The press handler is left to the caller, since its call of send() has to hand over this same
// button.
AppButton* primaryButton(const UiText& label)
{
    auto* button = new AppButton(label);
    button->setExpand(true);
    button->setFixedHeight(kButtonHeight);
    return button;
}

// Sends through `write`; closes `sheet` with true when it saved, else clears the busy state.
// `busy` belongs to `sheet`: one request at a time.
void send(QWidget* sheet, AppButton* button, bool* busy, std::function<QCoro::Task<bool>()> write)
{
    if (*busy)
        return;
    *busy = true;
    button->setLoading(true);
    // The sheet can be closed while the request runs, and the button goes with it; both are
    // therefore watched through guarded pointers.
    QPointer<QWidget> s(sheet);
    QPointer<AppButton> b(button);
    // Everything is passed as a parameter so that it lives in the coroutine's frame. This matters
    // most for `write`: it is itself a coroutine lambda whose captures stay in the function
    // object, and that object must last until the awaited task is done.
    detached([](QPointer<QWidget> s, QPointer<AppButton> b, bool* busy,
                std::function<QCoro::Task<bool>()> write) -> QCoro::Task<> {
        auto sent = write();
        const bool saved = co_await sent;
        // Must stay ahead of any use of `busy`, a plain pointer into the sheet that dangles once
        // the sheet is gone. The write itself is not undone by closing the sheet.
        if (!s)
            co_return;
        if (saved) {
            // The busy flag stays set on this path, so a press while the sheet is closing cannot
            // send a second payment or advance.
            AppOverlay::close(s.data(), true);
            co_return;
        }
        *busy = false;
        if (b)
            b->setLoading(false);
    }(s, b, busy, std::move(write)));
}

} // namespace

// The two field values start from amounts that state_ works out of the file. Members are
// initialised in the order of their declaration, so state_ has to be declared ahead of deduct_ and
// cash_.
HrPaySheet::HrPaySheet(const HrEmployeeFile& file, HrEmployeeController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller), state_(file), deduct_(state_.deduct()), cash_(state_.cash())
{
    setObjectName(QStringLiteral("hrPaySheet"));
    auto* column = sheetColumn(this);
    column->addWidget(
        sheetTitle(UiText(TextKey("hr.btn_pay")) + UiText(QStringLiteral(" · ") + hrTimes(state_.month()))));

    auto* owedBox = new QWidget;
    auto* owedRow = new QHBoxLayout(owedBox);
    owedRow->setContentsMargins(0, 0, 0, 0);
    owedRow->addWidget(
        new TextLine(TextKey("hr.line_remaining"), AppTextStyles::font(TextRole::message), AppColors::ink), 1);
    auto* remaining = new TextLine(file.money(state_.remaining()),
                                   AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    remaining->setObjectName(QStringLiteral("hrPayRemaining"));
    remaining->setForceLtr(true);
    owedRow->addWidget(remaining);
    auto* owed = new AppCard(owedBox);
    owed->setPadding(14);
    owed->setRadius(AppCard::kSmallRadius);
    owed->setColor(AppColors::surface);
    column->addWidget(owed);

    // The deduction field exists only when state_ has something to deduct; otherwise the sheet
    // goes straight to the cash. Its label names the open advances, so the user sees what the
    // deduction is taken from.
    if (state_.deducts()) {
        deductField_ =
            amountInput(deduct_,
                        UiText(TextKey("hr.deduct_adv")) + UiText(QStringLiteral(" ("))
                            + UiText(TextKey("hr.open_x", {{QStringLiteral("a"), file.money(state_.advancesOpen())}}))
                            + UiText(QStringLiteral(")")),
                        file.currency());
        deductField_->setObjectName(QStringLiteral("hrPayDeduct"));
        connect(deductField_, &AppTextField::changed, this, [this](const QString& text) {
            // The order matters: cash() is read after the new deduction is stored, so the cash
            // field shows the amount that belongs to it. Cash typed by hand goes the other way,
            // into state_ alone, and leaves the deduction field as it is.
            state_.setDeduct(text);
            cash_.set(state_.cash());
        });
        column->addWidget(deductField_);
    }
    cashField_ = amountInput(cash_, TextKey("hr.cash_now"), file.currency());
    cashField_->setObjectName(QStringLiteral("hrPayCash"));
    connect(cashField_, &AppTextField::changed, this, [this](const QString& text) { state_.setCash(text); });
    column->addWidget(cashField_);
    column->addWidget(mutedLine(TextKey("hr.cash_help")));

    auto* methods = new QHBoxLayout;
    methods->setSpacing(8);
    for (const char* key : kMethods) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("hr.method_") + QLatin1String(key)));
        chip->setObjectName(QStringLiteral("hrPayMethod_") + QLatin1String(key));
        chip->setSelected(state_.method == QLatin1String(key));
        // `key` is captured as a bare pointer, so the entries of kMethods must outlive the chips,
        // as string literals do.
        connect(chip, &ChoiceChip::tapped, this, [this, key] {
            state_.method = QString::fromLatin1(key);
            // The chip is found by the end of its object name: the method "x" selects
            // "hrPayMethod_x" and clears the others. A key that ended in "_x" would light up as
            // well, so no key may end in an underscore and another key.
            for (ChoiceChip* c : methods_)
                c->setSelected(c->objectName().endsWith(QLatin1Char('_') + state_.method));
        });
        methods_ << chip;
        methods->addWidget(chip);
    }
    methods->addStretch(1);
    column->addLayout(methods);

    noteField_ = noteInput(note_, "hr.note");
    noteField_->setObjectName(QStringLiteral("hrPayNote"));
    connect(noteField_, &AppTextField::changed, this, [this](const QString& text) { state_.note = text; });
    column->addWidget(noteField_);

    // Taken before the button is added, so it is the button's index in the column. It is counted,
    // not fixed, because the deduction field may be absent: 6 items stand above the button without
    // it, 7 with it.
    const int actions = column->count();
    confirmButton_ = primaryButton(TextKey("hr.btn_confirm_pay"));
    confirmButton_->setObjectName(QStringLiteral("hrPayConfirm"));
    confirmButton_->setIcon(AppIcons::checkBold);
    confirmButton_->setOnPressed([this] { confirm_(); });
    column->addWidget(confirmButton_);
    // A short window scrolls the fields; the button stays in view.
    scrollAboveActions(column, actions);
}

// Null when no chip has that key, so the caller has to check.
ChoiceChip* HrPaySheet::methodChip(const QString& key) const
{
    for (ChoiceChip* c : methods_) {
        if (c->objectName() == QStringLiteral("hrPayMethod_") + key)
            return c;
    }
    return nullptr;
}

void HrPaySheet::confirm_()
{
    // Without a controller nothing is sent, and the busy state is never entered.
    if (!controller_)
        return;
    QPointer<HrEmployeeController> c = controller_;
    // The body is put together at the press, so what is typed while the request runs does not
    // change it.
    const Json body = state_.body(c->id());
    send(this, confirmButton_, &state_.busy, [c, body]() -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        auto paid = c->pay(body);
        co_return co_await paid;
    });
}

HrAdvanceSheet::HrAdvanceSheet(const QString& currency, HrEmployeeController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller)
{
    setObjectName(QStringLiteral("hrAdvanceSheet"));
    auto* column = sheetColumn(this);
    column->addWidget(sheetTitle(TextKey("hr.btn_advance")));
    amountField_ = amountInput(amount_, TextKey("hr.amount"), currency);
    amountField_->setObjectName(QStringLiteral("hrAdvanceAmount"));
    amountField_->setAutofocus(true);
    column->addWidget(amountField_);
    noteField_ = noteInput(note_, "hr.note");
    noteField_->setObjectName(QStringLiteral("hrAdvanceNote"));
    column->addWidget(noteField_);
    column->addWidget(mutedLine(TextKey("hr.advance_help")));
    // Title, amount, note and help text make this 4, the place the button takes next.
    const int actions = column->count();
    save_ = primaryButton(TextKey("common.save"));
    save_->setObjectName(QStringLiteral("hrAdvanceSave"));
    save_->setOnPressed([this] {
        // The texts are copied at the press, and the lambda works on the copies, not on the sheet.
        // If the controller is already gone, it answers false and send() frees the button again.
        QPointer<HrEmployeeController> c = controller_;
        const QString amount = amount_.get();
        const QString note = note_.get();
        send(this, save_, &busy_, [c, amount, note]() -> QCoro::Task<bool> {
            if (!c)
                co_return false;
            auto saved = c->advance(amount, note);
            co_return co_await saved;
        });
    });
    column->addWidget(save_);
    scrollAboveActions(column, actions);
}

// Picks the chip a day opens with. "leave", "sick" and "off" are kept; any other status, an empty
// one included, opens as "work", which is also the one type that shows the time fields.
QString HrDayEditor::startType(const QString& status)
{
    for (const char* kept : {"leave", "sick", "off"}) {
        if (status == QLatin1String(kept))
            return status;
    }
    return QStringLiteral("work");
}

// The fields start from the day's entry, so saving without a change sends its times and note back
// as they were read. The type is the exception: it passes through startType() and can differ from
// the stored status.
HrDayEditor::HrDayEditor(const Json& day, HrEmployeeController* controller, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      date_(JsonRead::str(day, "date")),
      type_(startType(JsonRead::str(day, "status"))),
      in_(JsonRead::str(day, "in")),
      out_(JsonRead::str(day, "out")),
      reason_(JsonRead::str(day, "note"))
{
    setObjectName(QStringLiteral("hrDayEditor"));
    auto* column = sheetColumn(this);
    column->addWidget(sheetTitle(UiText(TextKey("hr.edit_day")) + UiText(QStringLiteral(" · ") + hrTimes(date_))));

    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, 8, chips);
    flow->setAlignment(Qt::AlignHCenter);
    for (const char* key : kTypes) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("hr.day_") + QLatin1String(key)));
        chip->setObjectName(QStringLiteral("hrDayType_") + QLatin1String(key));
        connect(chip, &ChoiceChip::tapped, this, [this, key] { setType(QString::fromLatin1(key)); });
        types_ << chip;
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    // Both time fields sit in one widget so that setType() can show or hide them together.
    times_ = new QWidget;
    auto* times = new QHBoxLayout(times_);
    times->setContentsMargins(0, 0, 0, 0);
    times->setSpacing(12);
    inField_ = new TimeField(in_, TextKey("hr.f_in"));
    inField_->setObjectName(QStringLiteral("hrDayIn"));
    outField_ = new TimeField(out_, TextKey("hr.f_out"));
    outField_->setObjectName(QStringLiteral("hrDayOut"));
    times->addWidget(inField_, 1);
    times->addWidget(outField_, 1);
    column->addWidget(times_);

    reasonField_ = noteInput(reason_, "hr.reason");
    reasonField_->setObjectName(QStringLiteral("hrDayReason"));
    column->addWidget(reasonField_);
    column->addWidget(mutedLine(TextKey("hr.edit_logged")));

    const int actions = column->count();
    save_ = primaryButton(TextKey("common.save"));
    save_->setObjectName(QStringLiteral("hrDaySave"));
    save_->setOnPressed([this] {
        QPointer<HrEmployeeController> c = controller_;
        // The type is read at the press, so the last chip tapped counts, not the one the sheet
        // opened with.
        const QString date = date_, type = type_, in = in_.get(), out = out_.get(), note = reason_.get();
        send(this, save_, &busy_, [c, date, type, in, out, note]() -> QCoro::Task<bool> {
            if (!c)
                co_return false;
            auto saved = c->setDay(date, type, in, out, note);
            co_return co_await saved;
        });
    });
    column->addWidget(save_);
    scrollAboveActions(column, actions);
    // Comes last because setType() goes through the chips and the time row, which have to exist by
    // then. It selects the starting chip and sets whether the times show.
    setType(type_);
}

// Hiding the times does not clear them: after a tap on "off" and back on "work", the hours typed
// before are still there. `type` may be type_ itself, as in the constructor; the assignment then
// changes nothing. A type without a chip leaves all of them unselected and the times hidden.
void HrDayEditor::setType(const QString& type)
{
    type_ = type;
    for (ChoiceChip* c : types_)
        c->setSelected(c->objectName() == QStringLiteral("hrDayType_") + type);
    times_->setVisible(type == QLatin1String("work"));
}

ChoiceChip* HrDayEditor::typeChip(const QString& key) const
{
    for (ChoiceChip* c : types_) {
        if (c->objectName() == QStringLiteral("hrDayType_") + key)
            return c;
    }
    return nullptr;
}

// Not a coroutine itself: the sheet is built before this returns, so the reference to the file is
// not held in a suspended frame while the sheet is open. The task gives true when send() closed
// the sheet after a write that succeeded.
QCoro::Task<std::optional<bool>> showPaySheet(const HrEmployeeFile& file, HrEmployeeController* controller)
{
    return showAppSheet<bool>(new HrPaySheet(file, controller));
}

QCoro::Task<std::optional<bool>> showAdvanceSheet(const QString& currency, HrEmployeeController* controller)
{
    return showAppSheet<bool>(new HrAdvanceSheet(currency, controller));
}

// `day` is read while the editor is being built, which copies out the parts it needs, so the list
// it came from may be rebuilt while the sheet is open.
QCoro::Task<std::optional<bool>> showDayEditor(const Json& day, HrEmployeeController* controller)
{
    return showAppSheet<bool>(new HrDayEditor(day, controller));
}
