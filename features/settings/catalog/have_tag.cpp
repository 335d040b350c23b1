/*
 * Paints a translated caption on a pill and sizes itself to fit it. The size hint measures the
 * same font and text that the painting draws, so the two agree. No text is stored: after a
 * language change the widget asks its layout for a new size and repaints.
 */
#include "features/settings/catalog/have_tag.h"

#include "core/state/translation.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kPadH = 8;
constexpr int kHeight = 20;

QFont tagFont()
{
    return AppTextStyles::font(TextRole::caption, QFont::Bold);
}

} // namespace

HaveTag::HaveTag(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("haveTag"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString HaveTag::text() const
{
    return tx(QStringLiteral("catalog_ready.have"));
}

QSize HaveTag::sizeHint() const
{
    // Rounded up so that a fraction of a pixel does not cut the text: 50.3 wide gives 51 + 16 =
    // 67.
    return QSize(int(std::ceil(QFontMetricsF(tagFont()).horizontalAdvance(text()))) + 2 * kPadH, kHeight);
}

void HaveTag::changeEvent(QEvent* event)
{
    if (isLanguageChange(event)) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void HaveTag::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppColors::success.color();
    fill.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const QRectF box(rect());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(tagFont());
    p.setPen(AppColors::success.color());
    p.setLayoutDirection(layoutDirection());
    p.drawText(rect(), Qt::AlignCenter, text());
}
