/*
 * Builds the title block of a step as a new widget holding one or two wrapped text lines; it has
 * no parent, so the caller must place or delete it.
 */
#include "features/repairs/form/step_header.h"

#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget* stepHeader(const UiText& title, const UiText& sub)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(4);
    auto* t = new TextLine(title, AppTextStyles::font(TextRole::headlineSmall, QFont::Bold), AppColors::ink, box);
    t->setMaxLines(2);
    column->addWidget(t);
    // An empty `sub` adds no row, so the spacing of 4 is not spent either.
    if (!sub.isEmpty()) {
        auto* s = new TextLine(sub, AppTextStyles::font(TextRole::lead), AppColors::muted, box);
        s->setMaxLines(3);
        column->addWidget(s);
    }
    return box;
}
