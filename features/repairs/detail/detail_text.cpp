#include "features/repairs/detail/detail_text.h"

#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"

#include <QGuiApplication>
#include <QLabel>

namespace {

Qt::Alignment startSide()
{
    return (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

} // namespace

void ltrAtStart(TextLine* line)
{
    line->setForceLtr(true);
    line->setAlignment(startSide());
}

QLabel* selectableText(const QString& text, const QFont& font, bool ltr)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("value"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(AppColors::ink));
    label->setPalette(palette);
    // A text in another script than the interface still starts at the interface's start side.
    if (ltr)
        label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(startSide() | Qt::AlignTop);
    return label;
}
