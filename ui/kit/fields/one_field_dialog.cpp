/*
 * Builds the dialog's column and ties its ways of confirming to one step. The field is made over
 * `text_`, and `confirm()` reads the same `text_` back, so the return key, either kind of button
 * and a call from outside take the same path. What `accept_` returns decides whether the overlay
 * closes with a value or the dialog stays; Cancel closes it without one.
 */
#include "ui/kit/fields/one_field_dialog.h"

#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 24;

} // namespace

OneFieldDialog::OneFieldDialog(const Options& options, Accept accept, QWidget* parent)
    : QWidget(parent), text_(options.start), accept_(std::move(accept))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 18);
    column->setSpacing(0);

    auto* heading = new TextLine(options.title, AppTextStyles::font(TextRole::headlineSmall), AppColors::ink, this);
    heading->setMaxLines(2);
    column->addWidget(heading);
    // Without a sub line its gap goes too, so no blank space is left under the title.
    if (!options.sub.isEmpty()) {
        column->addSpacing(4);
        auto* sub = new TextLine(options.sub, AppTextStyles::font(TextRole::note), AppColors::muted, this);
        sub->setMaxLines(2);
        column->addWidget(sub);
    }
    column->addSpacing(16);

    field_ = new AppTextField(text_, this);
    field_->setAutofocus(true);
    column->addWidget(field_);
    connect(field_, &AppTextField::submitted, this, [this](const QString&) { confirm(); });
    column->addSpacing(18);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new TextButton(TextKey("common.cancel"), AppColors::primary, this);
    connect(cancel, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this); });
    cancel_ = cancel;
    actions->addWidget(cancel);
    // The two buttons differ in type and in how they report a click (a callback given at
    // construction, or the `clicked` signal), so `confirm_` holds either as a plain QWidget.
    if (options.filledConfirm) {
        auto* ok = new AppButton(
            options.confirm, [this] { confirm(); }, this);
        ok->setKind(BtnKind::primary);
        ok->setSmall(true);
        if (!options.confirmIcon.isNull())
            ok->setIcon(options.confirmIcon);
        confirm_ = ok;
    } else {
        auto* ok = new TextButton(options.confirm, AppColors::primary, this);
        ok->setWeight(QFont::Bold);
        if (!options.confirmIcon.isNull())
            ok->setGlyph(options.confirmIcon);
        connect(ok, &QAbstractButton::clicked, this, [this] { confirm(); });
        confirm_ = ok;
    }
    actions->addWidget(confirm_);
    column->addLayout(actions);
}

void OneFieldDialog::confirm()
{
    // The optional alone decides: an empty `std::any` inside it still counts as accepted and
    // closes the dialog. The field is passed along so that `accept_` can put a message on it.
    std::optional<std::any> value = accept_(text_.get(), *field_);
    if (value)
        AppOverlay::close(this, std::move(*value));
    else if (QWidget* editor = field_->editor())
        // A refused value is mended in the field: it keeps (or takes back) the focus.
        editor->setFocus(Qt::OtherFocusReason);
}
