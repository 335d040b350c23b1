/*
 * Asks for the fee, the refund and the return of parts when a ticket is closed out, and shows what
 * they make of the bill. The constructor parses the service's answer into `close_`, builds the
 * sheet from top to bottom and then calls refresh_(). Typing a fee or switching the refund calls
 * refresh_() again, which takes new figures from `close_` and rewrites the texts that depend on
 * them. The OK button closes the sheet with the chosen keys, the skip button with the skip answer,
 * and showCloseSheet() hands either to its caller.
 */
#include "features/repairs/status/close_sheet.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "features/repairs/status/amount_row.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFieldWidth = 120;

// A radio or check box with its text in a text line beside it, which paints in the theme's ink;
// a tap on the text works the box.
QHBoxLayout* labelled(QAbstractButton* box, TextLine* text)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(box, 0, Qt::AlignVCenter);
    row->addWidget(text, 1, Qt::AlignVCenter);
    text->setMaxLines(2);
    text->setCursor(Qt::PointingHandCursor);
    auto* tap = new Activation(text);
    // click() acts like a tap on the box itself, so `toggled` handlers run: a check box flips,
    // while a radio button that is already chosen stays chosen.
    tap->setOnTap([box] { box->click(); });
    return row;
}

// The code is part of the translation key: "cancelled" reads "status.cancelled".
QString statusName(const QString& code)
{
    return tx(QStringLiteral("status.") + code);
}

} // namespace

// `close_` is filled before any builder runs, as they read its currency, parts and status.
CloseSheet::CloseSheet(const Json& body, QWidget* parent) : QWidget(parent), close_(CloseOut::from(body))
{
    setObjectName(QStringLiteral("closeSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);
    buildHeader_(column);
    addTotalAndPaid(column, TextKey("repair_close.total"), close_.total, TextKey("repair_close.paid"), close_.paid,
                    close_.currency);
    buildFee_(column);
    column->addWidget(buildRefund_());
    // With no parts used there is no such row: `parts_` and `partsText_` stay null, and
    // `partsBack_` keeps its initial true.
    if (close_.parts > 0)
        column->addLayout(buildParts_());
    buildTotals_(column);
    // Marks where the buttons begin; whatever should scroll with the figures has to be added
    // before this count.
    const int actions = column->count();
    buildActions_(column);
    // A short window scrolls the figures; the buttons stay in view.
    scrollAboveActions(column, actions);

    // Must come after all builders, because it writes to the title, the refund box and the total
    // rows without checking them.
    refresh_();
    onLanguageChange(this, [this] { refresh_(); });
}

void CloseSheet::buildHeader_(QVBoxLayout* column)
{
    // Left empty here; refresh_() writes it, since it contains the translated status name.
    auto* title = title_ =
        new TextLine(QString(), AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    title->setMaxLines(2);
    column->addWidget(title);
    auto* sub = new TextLine(TextKey("repair_close.sub"), AppTextStyles::font(TextRole::note), AppColors::muted);
    sub->setAlignment(Qt::AlignHCenter);
    sub->setMaxLines(3);
    column->addWidget(sub);
}

void CloseSheet::buildFee_(QVBoxLayout* column)
{
    auto* feeRow = new QHBoxLayout;
    feeRow->setSpacing(12);
    auto* feeTexts = new QVBoxLayout;
    feeTexts->setSpacing(2);
    feeTexts->addWidget(
        new TextLine(TextKey("repair_close.fee"), AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::ink));
    auto* feeHint =
        new TextLine(TextKey("repair_close.fee_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    feeHint->setMaxLines(2);
    feeTexts->addWidget(feeHint);
    feeRow->addLayout(feeTexts, 1);
    field_ = ::amountField(text_, close_.currency, kFieldWidth);
    field_->setObjectName(QStringLiteral("closeFee"));
    feeRow->addWidget(field_, 0, Qt::AlignVCenter);
    column->addLayout(feeRow);
    // Each edit of the fee recomputes the refund question, the new total and what is owed.
    connect(field_, &AppTextField::changed, this, [this] { refresh_(); });
    // A tap on the field selects what it holds, so a new fee replaces the 0.
    if (auto* line = qobject_cast<QLineEdit*>(field_->editor()))
        line->installEventFilter(this);
}

// Whether what was paid above the fee goes back; shown only while there is such an amount.
QWidget* CloseSheet::buildRefund_()
{
    // No fill and a full outline: the panel serves only as a frame.
    refundBox_ = new TintPanel(AppColors::border, 0.0, 1.0);
    auto* refund = new QVBoxLayout(refundBox_);
    refund->setContentsMargins(12, 10, 12, 10);
    refund->setSpacing(6);
    question_ = new TextLine(QString(), AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::ink);
    question_->setMaxLines(3);
    refund->addWidget(question_);
    yes_ = new QRadioButton;
    no_ = new QRadioButton;
    yes_->setObjectName(QStringLiteral("refundYes"));
    no_->setObjectName(QStringLiteral("refundNo"));
    auto* group = new QButtonGroup(refundBox_);
    group->addButton(yes_);
    group->addButton(no_);
    // Checked before the `toggled` connection below. Otherwise this call would run refresh_()
    // while the answer texts and total rows do not exist yet. It also matches the initial
    // `refund_`.
    yes_->setChecked(true);
    yesText_ = new TextLine(QString(), AppTextStyles::font(TextRole::message), AppColors::ink);
    noText_ = new TextLine(TextKey("repair_close.refund_no"), AppTextStyles::font(TextRole::message), AppColors::ink);
    refund->addLayout(labelled(yes_, yesText_));
    refund->addLayout(labelled(no_, noText_));
    // Listening to one button is enough: the two exclude each other, so choosing "no" toggles
    // "yes" off and sets `refund_` to false.
    connect(yes_, &QAbstractButton::toggled, this, [this](bool on) {
        refund_ = on;
        refresh_();
    });
    return refundBox_;
}

// Whether the parts used on the ticket go back to stock.
QHBoxLayout* CloseSheet::buildParts_()
{
    parts_ = new QCheckBox;
    parts_->setObjectName(QStringLiteral("partsBack"));
    parts_->setChecked(true);
    // No refresh_() here, since the figures depend on the fee and the refund but not on the parts.
    connect(parts_, &QAbstractButton::toggled, this, [this](bool on) { partsBack_ = on; });
    partsText_ = new TextLine(TextKey("repair_close.parts", {{QStringLiteral("n"), QString::number(close_.parts)}}),
                              AppTextStyles::font(TextRole::message), AppColors::ink);
    return labelled(parts_, partsText_);
}

// The new total and what stays owed, and what the close means for the ticket.
void CloseSheet::buildTotals_(QVBoxLayout* column)
{
    column->addWidget(new Hairline);
    const QFont strong = AppTextStyles::font(TextRole::titleSmall, QFont::ExtraBold);
    newTotal_ = new AmountRow(TextKey("repair_close.new_total"), strong);
    owed_ = new AmountRow(TextKey("repair_close.owed"), strong);
    // AmountRow draws its label muted; these two results stand out in ink instead.
    newTotal_->label()->setColor(AppColors::ink);
    owed_->label()->setColor(AppColors::ink);
    column->addWidget(newTotal_);
    column->addWidget(owed_);

    // Only "cancelled" gets the cancel text, every other status the delivery one.
    foot_ = new TextLine(
        TextKey(close_.status == QLatin1String("cancelled") ? "repair_close.foot_cancel" : "repair_close.foot_deliver"),
        AppTextStyles::font(TextRole::note), AppColors::muted);
    foot_->setMaxLines(3);
    column->addWidget(foot_);
}

void CloseSheet::buildActions_(QVBoxLayout* column)
{
    // The fee and both choices are read at the click, so the last edits count.
    ok_ = new AppButton(TextKey("repair_close.ok"),
                        [this] { AppOverlay::close(this, close_.keys(typedFee(), refund_, partsBack_)); });
    ok_->setObjectName(QStringLiteral("closeOk"));
    ok_->setExpand(true);
    column->addWidget(ok_);
    skip_ = new TextButton(TextKey("repair_close.skip"), AppColors::primary);
    skip_->setObjectName(QStringLiteral("closeSkip"));
    // Whatever was typed or chosen is dropped; the skip answer carries none of it.
    connect(skip_, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this, CloseOut::skip()); });
    column->addWidget(skip_, 0, Qt::AlignHCenter);
}

CloseSheet::~CloseSheet() = default;

// Parsed from the text on each call, so there is no second copy of the fee to keep in step.
double CloseSheet::typedFee() const
{
    return parseMoney(text_.get());
}

bool CloseSheet::eventFilter(QObject* watched, QEvent* event)
{
    // FocusIn covers arrival by keyboard, the release covers a tap. The filter runs before the
    // line edit handles the event and would see its selection undone, so selectAll waits for the
    // event loop; the line edit as context cancels it if the field is destroyed.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, line, &QLineEdit::selectAll);
    }
    // The event is passed on, so the line edit still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void CloseSheet::refresh_()
{
    // The status name is a text of its own: read again with the title in a new language.
    title_->setText(TextKey("repair_close.title", {{QStringLiteral("s"), statusName(close_.status)}}));
    const CloseOut::Figures f = figures();
    const QString over = Fmt::money(f.over, close_.currency);
    // Hiding the question does not reset `refund_`: if the fee is lowered again, the earlier
    // choice is still there.
    refundBox_->setVisible(f.over > 0);
    question_->setText(TextKey("repair_close.refund_q", {{QStringLiteral("a"), over}}));
    yesText_->setText(TextKey("repair_close.refund_yes", {{QStringLiteral("a"), over}}));
    newTotal_->setAmount(Fmt::money(f.newTotal, close_.currency));
    owed_->setAmount(Fmt::money(f.owed, close_.currency));
}

QCoro::Task<std::optional<Json>> showCloseSheet(Json body)
{
    // An empty result means the sheet was left by neither button, which differs from the explicit
    // skip answer.
    co_return co_await showAppSheet<Json>(new CloseSheet(body));
}
