/*
 * Builds the sheet for one message template, wires its fields to a controller, and lets a caller
 * await the result. Typed text and tapped chips both end up in the controller's observables, and
 * Save sends what stands there. The controller answers through two subscriptions, one for the
 * button's loading state and one for the required error. A save that went through closes the sheet
 * with true, which showTemplateForm hands to its caller.
 */
#include "features/settings/repair_form/template_form.h"

#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int kChipGap = 6;
// The sheet stops short of the window's top, so that the page below still shows.
constexpr qreal kMaxHeight = 0.92;

} // namespace

// The controller is built before the body runs, because the fields below are constructed on its
// title and body.
TemplateForm::TemplateForm(std::optional<MessageTemplate> tmpl, QList<Placeholder> placeholders, QWidget* parent)
    : QWidget(parent), controller_(std::move(tmpl), std::move(placeholders))
{
    setObjectName(QStringLiteral("templateForm"));
    TemplateFormController* c = controller_.get();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("templateFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so with no horizontal bar the lines wrap to the
    // sheet instead of running past its edge.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(kSide, 4, kSide, 8);
    column->setSpacing(12);

    heading_ = new TextLine(TextKey(c->isEdit() ? "set.edit_template" : "set.add_template"),
                            AppTextStyles::font(TextRole::heading), AppColors::ink);
    heading_->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading_);

    title_ = new AppTextField(c->title);
    title_->setObjectName(QStringLiteral("templateTitle"));
    title_->setLabel(TextKey("set.template_title"));
    title_->setIcon(AppIcons::tag);
    column->addWidget(title_);

    body_ = new AppTextField(c->body);
    body_->setObjectName(QStringLiteral("templateBody"));
    body_->setLabel(TextKey("set.template_body"));
    body_->setIcon(AppIcons::chatCircleText);
    body_->setMaxLines(kBodyLines);
    // Nothing else here tells the form that the body was given the keyboard; insert() depends on
    // it.
    body_->editor()->installEventFilter(this);
    column->addWidget(body_);

    if (!c->placeholders().isEmpty()) {
        auto* hint = new TextLine(TextKey("set.placeholders"), AppTextStyles::font(TextRole::detail, QFont::Bold),
                                  AppColors::muted);
        hint->setMaxLines(3);
        column->addWidget(hint);
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("placeholderChips"));
        auto* flow = new FlowLayout(kChipGap, kChipGap, chips);
        for (const Placeholder& p : c->placeholders()) {
            auto* chip = new ChoiceChip(p.label, ChoiceChip::Kind::add);
            chip->setObjectName(QStringLiteral("placeholderChip"));
            // The token is copied into the handler, since p names another placeholder on the next
            // pass.
            connect(chip, &ChoiceChip::tapped, this, [this, token = p.token] { insert(token); });
            flow->addWidget(chip);
            chips_ << chip;
        }
        column->addWidget(chips);
    }
    column->addStretch(1);
    // Must come before the background is switched off, because this call switches it on.
    scroll->setWidget(content_);
    // The scroll area fills its widget by default; the sheet's surface must show through.
    content_->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);

    // Out of the scrolling part: Save stays in reach however long the text.
    bar_ = new QWidget;
    auto* bar = new QVBoxLayout(bar_);
    bar->setContentsMargins(kSide, 8, kSide, 16);
    save_ = new AppButton(TextKey("common.save"), [this] { detached(submit_()); });
    save_->setObjectName(QStringLiteral("saveTemplate"));
    save_->setIcon(AppIcons::checkBold);
    save_->setExpand(true);
    bar->addWidget(save_);
    outer->addWidget(bar_);

    busySub_ = c->busy.listen([this](const bool& busy) { save_->setLoading(busy); });
    // Lowering the flag clears the message: nullopt means no error text.
    requiredSub_ = c->required.listen([this](const bool& required) {
        body_->setErrorText(required ? std::optional<UiText>(TextKey("val.required")) : std::nullopt);
    });
}

// The listeners use the button and the body field, so they are cut off before any part of the form
// is torn down.
TemplateForm::~TemplateForm()
{
    busySub_.cancel();
    requiredSub_.cancel();
}

void TemplateForm::insert(const QString& token)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(body_->editor());
    if (!edit)
        return;
    // The pair -1, -1 means "no caret yet" and sends the token to the end. An editor reports a
    // cursor position even before its first focus, so without this flag an untouched text could
    // take the token at its start.
    std::pair<int, int> selection{-1, -1};
    if (focusedOnce_) {
        const QTextCursor cursor = edit->textCursor();
        selection = {cursor.selectionStart(), cursor.selectionEnd()};
    }
    const CaretEdit done = insertAtCaret(controller_->body.get(), selection, token);
    // The text goes in before the cursor is moved, because the new caret may lie beyond the end of
    // the old text. With "Hi " and a six-character token the caret is 9, which a three-character
    // text doesn't have.
    controller_->body.set(done.text);
    // Focus goes back from the chip to the text, so typing carries on after the token and the next
    // chip lands at the caret.
    edit->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = edit->textCursor();
    // Qt ignores a position past the end, hence the limit to what the editor really holds.
    cursor.setPosition(std::min(done.caret, int(edit->toPlainText().size())));
    edit->setTextCursor(cursor);
}

bool TemplateForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == body_->editor())
        focusedOnce_ = true;
    // The event is only observed; the editor still gets it.
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> TemplateForm::submit_()
{
    // The sheet can be dismissed while the save is under way, so the form is looked up again
    // before closing.
    QPointer<TemplateForm> self(this);
    auto saving = controller_->save();
    const bool saved = co_await saving;
    if (saved && self)
        AppOverlay::close(self, true);
}

int TemplateForm::heightForWidth(int width) const
{
    return content_->layout()->totalHeightForWidth(width) + bar_->layout()->totalHeightForWidth(width);
}

// Measured from the scrolled widget, since a scroll area bounds its own hint however long its
// content is. The bar adds height only.
QSize TemplateForm::sizeHint() const
{
    const QSize content = content_->sizeHint();
    return QSize(content.width(), content.height() + bar_->sizeHint().height());
}

QCoro::Task<bool> showTemplateForm(std::optional<MessageTemplate> tmpl, QList<Placeholder> placeholders)
{
    auto sheet =
        showAppSheet<bool>(new TemplateForm(std::move(tmpl), std::move(placeholders)), SheetOptions::fit(kMaxHeight));
    const std::optional<bool> closed = co_await sheet;
    // A sheet dismissed without a result gives nullopt, which counts as not saved.
    co_return closed.value_or(false);
}
