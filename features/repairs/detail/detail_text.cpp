#include "features/repairs/detail/detail_text.h"

#include "core/state/translation.h"
#include "core/utils/shown_text.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"

#include <QGuiApplication>
#include <QLabel>

namespace {

Qt::Alignment startSide()
{
    return (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

QLabel* selectable(const QString& text, const QFont& font, bool ltr)
{
    auto* label = new QLabel(text);
    // What the service sent is shown as written, never read as markup.
    label->setTextFormat(Qt::PlainText);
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

} // namespace

void ltrAtStart(TextLine* line)
{
    line->setForceLtr(true);
    line->setAlignment(startSide());
}

QLabel* selectableText(const QString& text, const QFont& font, bool ltr)
{
    return selectable(ShownText::line(text), font, ltr);
}

QLabel* selectableLongText(const QString& text, const QFont& font)
{
    return selectable(ShownText::block(text, tx(QStringLiteral("common.text_cut"))), font, false);
}
