/*
 * Draws the translation of prefix plus status as a pill whose width follows the text. sizeHint()
 * and paintEvent() both resolve text() and badgeFont() afresh, so measuring and painting agree and
 * no translated text is cached.
 */
#include "features/hr/widgets/hr_badge.h"
#include "features/hr/hr.h"

#include "core/state/translation.h"
#include "features/hr/model/hr_status.h"
#include "features/hr/widgets/hr_status_color.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont badgeFont()
{
    return AppTextStyles::font(TextRole::tag, QFont::Bold);
}

} // namespace

HrBadge::HrBadge(QString status, QString prefix, QWidget* parent)
    : QWidget(parent), status_(std::move(status)), prefix_(std::move(prefix))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString HrBadge::text() const
{
    return tx(HrStatus::key(prefix_, status_));
}

QSize HrBadge::sizeHint() const
{
    // Rounded up, since a truncated width could cut the text: 40.2 becomes 41, and the padding
    // makes it 59.
    const int w = int(std::ceil(QFontMetricsF(badgeFont()).horizontalAdvance(text())));
    return QSize(w + 2 * kPadH, kHeight);
}

void HrBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TvColor color = hrStatusColor(status_);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(color.withOpacity(kFillOpacity));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(badgeFont());
    p.setPen(color.color());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void HrBadge::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A new language changes the text's width, so the layout has to ask for the size again;
        // repainting alone would keep the old width.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

QWidget* hrBadge(const QString& status, const QString& prefix)
{
    return new HrBadge(status, prefix);
}
