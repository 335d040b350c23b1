/*
 * Builds the offer's dialog and carries out the user's choice. show() opens it and waits for an
 * Answer, which the buttons pass on through AppOverlay::close. Declining is stored by the button
 * itself, while accepting is left to show(), after the dialog has closed. presentUpdateOffer wraps
 * this in a plain function that fits UpdateCheck's presenter.
 */
#include "features/update/update_offer_dialog.h"

#include "features/update/update.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The value the dialog closes with. A dialog dismissed in another way gives no value, so show()
// waits for an optional.
enum class Answer {
    Later,
    Now
};

constexpr int kPadding = 24;

} // namespace

UpdateOfferDialog::UpdateOfferDialog(UpdateOffer offer, QWidget* parent) : QWidget(parent), offer_(std::move(offer))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 20);
    column->setSpacing(0);

    auto* title = new TextLine(TextKey("upd.soon_title"), AppTextStyles::font(TextRole::headlineSmall), AppColors::ink);
    wrappingText(title, 3);
    column->addWidget(title);
    column->addSpacing(12);
    const TextStyle body = AppTextStyles::style(TextRole::bodyMedium);
    // The offered version fills the text's "v" placeholder.
    auto* text =
        new TextLine(TextKey("upd.soon_text", {{QStringLiteral("v"), offer_.latest}}), body.font, AppColors::muted);
    wrappingText(text, 8);
    text->setLineHeight(body.lineHeight);
    column->addWidget(text);
    column->addSpacing(22);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // The quiet choice: muted text over the primary pill, a little wider than a dialog's usual.
    auto* later = new TextButton(TextKey("upd.later"), AppColors::muted);
    later->setFillColor(AppColors::primary);
    later->setHorizontalPadding(16);
    // The member is a plain QAbstractButton without the fill and padding setters, so those are
    // called through the concrete type first.
    later_ = later;
    // Only reports the choice; the download address is opened by show().
    now_ = new AppButton(TextKey("upd.now"), [this] { AppOverlay::close(this, Answer::Now); });
    now_->setSmall(true);
    actions->addWidget(later_);
    actions->addWidget(now_);
    column->addLayout(actions);
    connect(later_, &QAbstractButton::clicked, this, [this] {
        UpdateCheck::declineOffer(offer_);
        AppOverlay::close(this, Answer::Later);
    });
}

QCoro::Task<> UpdateOfferDialog::show(UpdateOffer offer)
{
    // The dialog gets a copy, because show() still needs its own offer for acceptOffer once the
    // dialog is closed.
    QCoro::Task<std::optional<Answer>> shown = showAppDialog<Answer>(new UpdateOfferDialog(offer));
    const std::optional<Answer> answer = co_await std::move(shown);
    // "Later" has stored its answer before closing; only "Update now" acts after the close.
    if (answer == Answer::Now)
        co_await UpdateCheck::acceptOffer(offer);
}

void UpdateOfferDialog::present(const UpdateOffer& offer)
{
    // show() takes the offer by value, so its coroutine holds a copy and the caller's reference
    // may end as soon as this returns.
    detached(show(offer));
}

void presentUpdateOffer(const UpdateOffer& offer)
{
    UpdateOfferDialog::present(offer);
}
