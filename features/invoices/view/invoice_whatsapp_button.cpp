/*
 * Draws a pill with a logo and a translated label, and hands its tap to the callback given at
 * construction. The size hints, the elided label and the painting share one font and one set of
 * gaps, so a change to how one of them measures has to be made in the others too. Disabling takes
 * the callback away from the base class, while the copy kept here lets it be put back.
 */
#include "features/invoices/view/invoice_whatsapp_button.h"

#include "core/state/translation.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int kPad = 18;
constexpr int kIconGap = 8;
constexpr qreal kFaded = 0.55;

QFont labelFont()
{
    return AppTextStyles::font(TextRole::button);
}

QString label()
{
    return tx(QStringLiteral("wa_send.button"));
}

} // namespace

InvoiceWhatsAppButton::InvoiceWhatsAppButton(std::function<void()> onPressed, QWidget* parent)
    : Pressable(nullptr, parent), onPressed_(std::move(onPressed))
{
    setObjectName(QStringLiteral("whatsapp"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setOnTap(onPressed_);
}

void InvoiceWhatsAppButton::setEnabledAction(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setOnTap(enabled ? onPressed_ : std::function<void()>());
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QString InvoiceWhatsAppButton::shownLabel() const
{
    // At width 200 the label gets 200 - 36 - 20 - 8 = 136. Below width 64 the result is negative,
    // hence the clamp to 0 in the next step.
    const qreal room = width() - 2 * kPad - kIcon - kIconGap;
    return QFontMetricsF(labelFont()).elidedText(label(), Qt::ElideRight, std::max<qreal>(0, room));
}

QSize InvoiceWhatsAppButton::sizeHint() const
{
    // Cutting the fraction and adding one gives at least the label's real width, so at the hinted
    // size it is not elided.
    const int text = int(QFontMetricsF(labelFont()).horizontalAdvance(label())) + 1;
    return QSize(2 * kPad + kIcon + kIconGap + text, kHeight);
}

QSize InvoiceWhatsAppButton::minimumSizeHint() const
{
    return QSize(2 * kPad + kIcon, kHeight);
}

void InvoiceWhatsAppButton::changeEvent(QEvent* event)
{
    Pressable::changeEvent(event);
    // The label is looked up on each paint, so only the layout and the drawing need refreshing.
    if (event->type() == QEvent::LanguageChange) {
        updateGeometry();
        update();
    }
}

void InvoiceWhatsAppButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(enabled_ ? 1.0 : kFaded);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::whatsapp.color());
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);

    const QFont font = labelFont();
    const QString text = shownLabel();
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const qreal content = kIcon + (text.isEmpty() ? 0 : kIconGap + textWidth);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon and label are centred as one block: at width 200 with a label of 100, content is 128
    // and start is 36. Right to left mirrors the positions, which puts the icon at 144 and the
    // text at 36.
    const qreal start = (width() - content) / 2;
    const QRectF iconBox(rtl ? width() - start - kIcon : start, (height() - kIcon) / 2.0, kIcon, kIcon);
    const QColor white = AppColors::white.color();
    // The logo has no direction: it is never mirrored.
    AppIcons::whatsappLogo.paint(p, iconBox, kIcon, white, Qt::LeftToRight);
    if (text.isEmpty())
        return;
    const qreal textStart = start + kIcon + kIconGap;
    const QRectF textBox(rtl ? width() - textStart - textWidth : textStart, 0, textWidth + 1, height());
    p.setFont(font);
    p.setPen(white);
    p.setLayoutDirection(layoutDirection());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignHCenter, text);
}
