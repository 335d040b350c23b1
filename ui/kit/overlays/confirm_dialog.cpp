/*
 * Builds the content of a yes/no question and turns the way it closes into a bool. The view stacks
 * a heading, an optional text and an action row, and each button closes the overlay with its own
 * answer. The coroutine puts the view into an app dialog, waits for that answer and reduces it to
 * true or false.
 */
#include "ui/kit/overlays/confirm_dialog.h"

#include "ui/kit/buttons/text_button.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 24;

} // namespace

ConfirmDialogView::ConfirmDialogView(const UiText& title, const ConfirmOptions& options, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 18);
    column->setSpacing(0);
    auto* heading = new TextLine(title, AppTextStyles::font(TextRole::headlineSmall), AppColors::ink, this);
    heading->setMaxLines(3);
    column->addWidget(heading);
    if (options.text && !options.text->isEmpty()) {
        column->addSpacing(16);
        const TextStyle body = AppTextStyles::style(TextRole::bodyMedium);
        auto* text = new TextLine(*options.text, body.font, AppColors::muted, this);
        text->setMaxLines(12);
        text->setLineHeight(body.lineHeight);
        column->addWidget(text);
    }
    column->addSpacing(20);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    cancel_ =
        new TextButton(options.cancel ? *options.cancel : UiText(TextKey("common.cancel")), AppColors::primary, this);
    // A given text wins over the danger default: with danger set and no ok text the button reads
    // common.delete, while with an ok text danger changes only the colour.
    const UiText okText = options.ok ? *options.ok : UiText(TextKey(options.danger ? "common.delete" : "common.ok"));
    auto* confirm = new TextButton(okText, options.danger ? AppColors::danger : AppColors::primary, this);
    confirm->setWeight(QFont::Bold);
    confirm_ = confirm;
    actions->addWidget(cancel_);
    actions->addWidget(confirm_);
    column->addLayout(actions);
    // The buttons are kept as plain QWidget pointers, so the cast back is what gives access to
    // clicked.
    connect(static_cast<QAbstractButton*>(cancel_), &QAbstractButton::clicked, this,
            [this] { AppOverlay::close(this, false); });
    connect(static_cast<QAbstractButton*>(confirm_), &QAbstractButton::clicked, this,
            [this] { AppOverlay::close(this, true); });
}

QString ConfirmDialogView::confirmText() const
{
    return static_cast<QAbstractButton*>(confirm_)->text();
}

QColor ConfirmDialogView::confirmColor() const
{
    return static_cast<TextButton*>(confirm_)->color().color();
}

QCoro::Task<bool> confirmDialog(UiText title, ConfirmOptions options)
{
    QCoro::Task<std::optional<bool>> shown = showAppDialog<bool>(new ConfirmDialogView(title, options));
    const std::optional<bool> answer = co_await std::move(shown);
    // An empty optional means the dialog ended without an answer from either button, which must
    // not pass as consent.
    co_return answer.value_or(false);
}
