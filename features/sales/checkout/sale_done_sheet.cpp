/*
 * Shows a finished sale from the JSON it is given and offers to print, share or send its receipt,
 * or to close for the next sale. The constructor builds the widgets once; the lines for a
 * remaining amount and for warnings, and the WhatsApp button, exist only when the data calls for
 * them, so their pointers may be null. The worded lines are filled by one lambda, run at the end
 * of the constructor and again on a language change. Printing and sharing run detached on copies
 * and can outlast the sheet.
 */
#include "features/sales/checkout/sale_done_sheet.h"

#include "core/format/fmt.h"
#include "core/platform/launch.h"
#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/sales/receipt_pdf.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 20;
constexpr int kCheck = 56;

QString currencyOf(const Json& sale)
{
    return JsonRead::str(sale, "currency");
}

} // namespace

SaleDoneSheet::SaleDoneSheet(Json sale, QStringList warnings, Json receipt, QWidget* parent)
    : QWidget(parent), sale_(std::move(sale)), warnings_(std::move(warnings)), receipt_(std::move(receipt))
{
    setObjectName(QStringLiteral("saleDoneSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 4, kPadding, kPadding);
    column->setSpacing(8);
    auto* check = new GlyphButton(AppIcons::checkCircle, kCheck, AppColors::success, this);
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    check->setFocusPolicy(Qt::NoFocus);
    column->addWidget(check, 0, Qt::AlignHCenter);
    auto* title = new TextLine(TextKey("pos.done"), AppTextStyles::font(TextRole::heading), AppColors::ink, this);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    ref_ = new TextLine(UiText(refText()), AppTextStyles::font(TextRole::note), AppColors::muted, this);
    ref_->setObjectName(QStringLiteral("doneRef"));
    ref_->setAlignment(Qt::AlignHCenter);
    column->addWidget(ref_);
    const QString currency = currencyOf(sale_);
    // The currency is captured by copy because this lambda lives on inside reword after the
    // constructor has returned. A sale without a currency uses the one-argument Fmt::money.
    const auto money = [currency](double v) { return currency.isEmpty() ? Fmt::money(v) : Fmt::money(v, currency); };
    auto* total = new TextLine(UiText(money(JsonRead::dbl(sale_, "total"))),
                               AppTextStyles::font(TextRole::headlineMedium, QFont::ExtraBold), AppColors::ink, this);
    total->setObjectName(QStringLiteral("doneTotal"));
    total->setForceLtr(true);
    total->setAlignment(Qt::AlignHCenter);
    column->addWidget(total);
    const double remaining = JsonRead::dbl(sale_, "remaining");
    // Zero or a negative amount makes no line, and remaining_ stays null.
    if (remaining > 0) {
        remaining_ =
            new TextLine(UiText(), AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::danger, this);
        remaining_->setObjectName(QStringLiteral("doneRemaining"));
        remaining_->setAlignment(Qt::AlignHCenter);
        column->addWidget(remaining_);
    }
    if (!warnings_.isEmpty()) {
        warningsLine_ = new TextLine(UiText(), AppTextStyles::font(TextRole::note), AppColors::warning, this);
        warningsLine_->setObjectName(QStringLiteral("doneWarnings"));
        warningsLine_->setAlignment(Qt::AlignHCenter);
        warningsLine_->setMaxLines(4);
        column->addWidget(warningsLine_);
    }
    // The index where the actions begin, taken after the optional lines and before the spacing: 4
    // with neither of them, 6 with both. A new line of content has to be added above this point,
    // or the border handed to scrollAboveActions no longer fits.
    const int actions = column->count();
    column->addSpacing(8);
    print_ = new AppButton(
        TextKey("sales.print"), [this] { act_(true); }, this);
    print_->setObjectName(QStringLiteral("donePrint"));
    print_->setKind(BtnKind::primary);
    print_->setIcon(AppIcons::printer);
    print_->setExpand(true);
    column->addWidget(print_);
    share_ = new AppButton(
        TextKey("sales.share"), [this] { act_(false); }, this);
    share_->setObjectName(QStringLiteral("doneShare"));
    share_->setKind(BtnKind::ghost);
    share_->setIcon(AppIcons::shareNetwork);
    share_->setExpand(true);
    column->addWidget(share_);
    const QString wa = JsonRead::str(sale_, "wa");
    // The click holds its own copy of the link and needs nothing from the sheet.
    if (!wa.isEmpty()) {
        wa_ = new AppButton(
            TextKey("sales.send_wa"), [wa] { detached(Launch::url(wa)); }, this);
        wa_->setObjectName(QStringLiteral("doneWhatsapp"));
        wa_->setKind(BtnKind::outline);
        wa_->setIcon(AppIcons::whatsappLogo);
        wa_->setExpand(true);
        column->addWidget(wa_);
    }
    auto* next = new TextButton(TextKey("pos.new_sale"), AppColors::primary, this);
    next->setObjectName(QStringLiteral("doneNewSale"));
    connect(next, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this); });
    newSale_ = next;
    column->addWidget(next, 0, Qt::AlignHCenter);
    scrollAboveActions(column, actions);

    // These lines are finished strings that mix translated words with data, so they are put
    // together again for each language. ltrRun keeps the amount in its own direction inside a
    // right-to-left sentence.
    const auto reword = [this, money, remaining] {
        ref_->setText(UiText(refText()));
        if (remaining_)
            remaining_->setText(
                UiText(tx(QStringLiteral("sales.remaining")) + QStringLiteral(": ") + ltrRun(money(remaining))));
        if (warningsLine_)
            warningsLine_->setText(UiText(tx(QStringLiteral("pos.sold_below_zero")) + QStringLiteral(": ")
                                          + warnings_.join(QStringLiteral("\u060C "))));
    };
    onLanguageChange(this, reword);
    // Needed once by hand, as the two optional lines were created with empty text.
    reword();
}

QString SaleDoneSheet::refText() const
{
    const Json client = JsonRead::mapv(sale_, "client");
    // Both parts are isolated so that a name in one script doesn't reorder a reference in another.
    // Ref 7 with client Sara gives "7 · Sara"; an absent or empty client gives just "7".
    QString text = isolated(JsonRead::str(sale_, "ref"));
    if (client.is_object() && !client.empty())
        text += QStringLiteral(" · ") + isolated(JsonRead::str(client, "name"));
    return text;
}

QString SaleDoneSheet::remainingText() const
{
    return remaining_ ? remaining_->text() : QString();
}

QString SaleDoneSheet::warningsText() const
{
    return warningsLine_ ? warningsLine_->text() : QString();
}

void SaleDoneSheet::act_(bool printing)
{
    // The data goes in as parameters, not as captures: a coroutine keeps its parameters in its own
    // frame, while the lambda object is gone once this statement ends. The sheet itself isn't
    // passed in either, so the job doesn't depend on it staying open.
    detached([](Json sale, Json receipt, bool printing) -> QCoro::Task<> {
        try {
            if (printing)
                co_await ReceiptPdf::printSale(sale, receipt);
            else
                co_await ReceiptPdf::shareSale(sale, receipt);
        } catch (const std::exception& e) {
            Toast::error(e);
        }
    }(sale_, receipt_, printing));
}
