/*
 * Keeps a line edit and an observable string in step in both directions. What the user types
 * passes the digit formatter, is written to the observable and is then announced through
 * `changed`; a value set elsewhere arrives through the subscription and replaces the text in the
 * box. Clearing and submitting are only reported as signals, so the text stays until the owner
 * changes it.
 */
#include "ui/kit/fields/search_field.h"

#include "core/state/obs.h"
#include "core/state/translation.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/fields/edit_formatting.h"
#include "ui/kit/fields/field_frame.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

SearchField::SearchField(Obs<QString>& controller, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      frame_(new FieldFrame(false, this)),
      edit_(new QLineEdit(frame_)),
      clear_(new GlyphButton(AppIcons::x, 18, AppColors::muted, frame_))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(edit_);

    edit_->setFrame(false);
    edit_->setFont(AppTextStyles::font(TextRole::bodyLarge));
    edit_->setMinimumHeight(44);
    edit_->setStyleSheet(QStringLiteral("border: none; background: transparent; padding: 0; margin: 0; color: %1;")
                             .arg(AppColors::ink.color().name(QColor::HexArgb)));
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::PlaceholderText, AppColors::faint.color());
    edit_->setPalette(pal);
    // Filled before the formatter and the connections below exist, so the starting text is not
    // reported as an edit.
    edit_->setText(controller_.get());
    align_();
    frame_->setPrefixIcon(AppIcons::magnifyingGlass, 20);
    frame_->setIconFollowsFocus(false);
    frame_->setEditor(edit_);

    auto* formatting = new LineEditFormatting(edit_, {latinDigitsInput()});
    connect(formatting, &LineEditFormatting::edited, this, [this](const QString& t) {
        // Set before the signal, so a handler of `changed` finds the controller already updated.
        controller_.set(t);
        Q_EMIT changed(t);
    });
    sub_ = std::make_unique<Subscription>(controller_.listen([this](const QString& v) {
        // Equal text is skipped because setText moves the cursor to the end and drops the undo
        // history, which would disturb someone typing in the middle.
        if (v != edit_->text())
            edit_->setText(v);
    }));

    retranslate_();
    connect(clear_, &QAbstractButton::clicked, this, &SearchField::cleared);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(edit_->text()); });
    clear_->hide();
}

// Defined here because deleting through the unique_ptr needs the full Subscription, which the
// header only declares.
SearchField::~SearchField() = default;

void SearchField::setHint(const UiText& hint)
{
    hint_ = hint;
    edit_->setPlaceholderText(hint.text());
}

void SearchField::align_()
{
    // AlignAbsolute stops Qt from mirroring the side a second time in right to left.
    edit_->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                        | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

void SearchField::retranslate_()
{
    clear_->setToolTip(tx(QStringLiteral("common.clear")));
    clear_->setAccessibleName(tx(QStringLiteral("common.clear")));
    edit_->setPlaceholderText(hint_.text());
}

void SearchField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        align_();
    if (event->type() == QEvent::LanguageChange)
        retranslate_();
}

void SearchField::setShowClear(bool show)
{
    showClear_ = show;
    frame_->setTrailing(show ? clear_ : nullptr);
}
