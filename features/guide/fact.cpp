/*
 * Puts an icon and a text side by side and paints a pill-shaped outline round them. The text is
 * kept in the TextLine alone, and text() and setText() pass through to it.
 */
#include "features/guide/fact.h"

#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>

Fact::Fact(TvIcon icon, const QString& text, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 5, 11, 5);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, kIconSize, AppColors::muted), 0, Qt::AlignVCenter);
    text_ = new TextLine(text, AppTextStyles::font(TextRole::footnote, QFont::DemiBold), AppColors::ink);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    // Maximum lets the chip shrink but not grow past its size hint, so the outline hugs the text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString Fact::text() const
{
    return text_->text();
}

void Fact::setText(const QString& text)
{
    text_->setText(text);
}

void Fact::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 pixel pen is centred on its path, so the path is moved in by half a pixel: a chip 28
    // high gets a path from 0.5 to 27.5 and a radius of 13.5, and the stroke stays inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(AppColors::border), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}
