/*
 * Stacks the mark, title, text and button in one vertical column, taking the gaps, the title's
 * font and the vertical centring from the look. The arrangement is made once, in the constructor;
 * afterwards callers reach the parts through the accessors.
 */
#include "features/auth/success_column.h"

#include "features/auth/auth_bits.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"

#include <QVBoxLayout>

SuccessColumn::SuccessColumn(QWidget* mark, const UiText& title, const UiText& text, AppButton* button,
                             const Look& look, QWidget* parent)
    : QWidget(parent), mark_(mark), button_(button)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Equal stretches here and after the button share the spare height: 100 spare pixels leave 50
    // above and 50 below.
    if (look.centred)
        col->addStretch(1);
    col->addWidget(mark_, 0, Qt::AlignHCenter);
    col->addSpacing(look.markGap);
    title_ = new TextLine(title, AppTextStyles::font(look.titleRole, look.titleWeight), AppColors::ink);
    title_->setAlignment(Qt::AlignHCenter);
    if (look.titleLines > 0)
        wrappingText(title_, look.titleLines);
    col->addWidget(title_);
    col->addSpacing(8);
    text_ = auth_bits::subtitle(text);
    text_->setAlignment(Qt::AlignHCenter);
    col->addWidget(text_);
    col->addSpacing(look.buttonGap);
    button_->setExpand(true);
    col->addWidget(button_);
    if (look.centred)
        col->addStretch(1);
}
