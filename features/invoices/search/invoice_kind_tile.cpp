/*
 * Paints a selectable card whose whole look hangs on one number, shown_, running from 0 (plain) to
 * 1 (chosen). setSelected moves that number, through the animation or in one jump, and both ways
 * end in show_, which stores it, sets the glow and asks for a repaint. paintEvent only reads it to
 * blend fill, border, icon and text colours. tileHeight_ adds up the same paddings, gaps and fonts
 * that paintEvent walks down, so a change to one must be made in the other.
 */
#include "features/invoices/search/invoice_kind_tile.h"

#include "core/state/translation.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/motion.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kPad = 14;
constexpr int kIcon = 24;
constexpr int kIconGap = 10;
constexpr int kTitleGap = 3;
constexpr int kDescriptionLines = 2;

QFont titleFont()
{
    return AppTextStyles::font(TextRole::tileTitle, QFont::Bold);
}

QFont descriptionFont()
{
    return AppTextStyles::font(TextRole::caption);
}

QColor withAlpha(QColor c, qreal a)
{
    // This replaces the alpha the colour came with; it does not multiply it.
    c.setAlphaF(float(a));
    return c;
}

} // namespace

InvoiceKindTile::InvoiceKindTile(const QString& kind, TvIcon icon, QWidget* parent)
    : Pressable(nullptr, parent), kind_(kind), icon_(icon), anim_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("kind_") + kind);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setScale(Pressable::kCardScale);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    anim_->setDuration(kChangeMs);
    anim_->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { show_(v.toReal()); });
    shadow_ = new ShadowCaster(
        this, [] { return AppShadows::glow(AppColors::primary); }, kRadius);
    // The tile starts unchosen, so the glow starts at zero to agree with shown_.
    shadow_->setStrength(0);
}

void InvoiceKindTile::show_(qreal t)
{
    shown_ = t;
    shadow_->setStrength(t);
    update();
}

InvoiceKindTile::~InvoiceKindTile() = default;

void InvoiceKindTile::setSelected(bool selected)
{
    // Without this return, repeating the current choice would restart the blend.
    if (selected == selected_)
        return;
    selected_ = selected;
    const qreal target = selected ? 1.0 : 0.0;
    // A blend still running must end first, or its later steps would overwrite the value set by a
    // jump.
    anim_->stop();
    if (Motion::on() && isVisible()) {
        // Starting from the look on screen keeps a reversal smooth: a tile unchosen again at 0.4
        // goes from 0.4 back to 0 instead of flashing to 1 first.
        anim_->setStartValue(shown_);
        anim_->setEndValue(target);
        anim_->start();
    } else {
        // A tile not yet on screen lands here too, so a first choice made while the page is being
        // built shows without a blend.
        show_(target);
    }
}

int InvoiceKindTile::tileHeight_() const
{
    const qreal title = QFontMetricsF(titleFont()).height();
    const qreal description = QFontMetricsF(descriptionFont()).lineSpacing() * kDescriptionLines;
    // The fixed parts come to 2 * 14 + 24 + 10 + 3 = 65. With a title 20.5 high and two
    // description lines of 16.2, the sum is 117.9, rounded up to 118 so that the last line is not
    // cut.
    return int(std::ceil(2 * kPad + kIcon + kIconGap + title + kTitleGap + description));
}

QSize InvoiceKindTile::sizeHint() const
{
    return QSize(220, tileHeight_());
}

QSize InvoiceKindTile::minimumSizeHint() const
{
    return QSize(120, tileHeight_());
}

void InvoiceKindTile::changeEvent(QEvent* event)
{
    Pressable::changeEvent(event);
    // Texts, fonts and colours are fetched anew in each paint, so a repaint is enough to pick up
    // the change.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange
        || event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

void InvoiceKindTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = shown_;
    // The half pixel inset puts the 1 px border on whole pixels and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = mixColor(AppColors::card.color(), AppColors::primary.color(), t);
    QColor edge = AppColors::border.color();
    // The border fades out as the fill comes in: at t = 0.5 it has half its own alpha, and at 1 no
    // pen is used.
    edge.setAlphaF(float(edge.alphaF() * (1 - t)));
    p.setPen(t < 1 ? QPen(edge, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, kRadius, kRadius);

    const Qt::LayoutDirection dir = layoutDirection();
    const bool rtl = dir == Qt::RightToLeft;
    const QRectF area = QRectF(rect()).adjusted(kPad, kPad, -kPad, -kPad);
    const QRectF iconBox(rtl ? area.right() - kIcon : area.left(), area.top(), kIcon, kIcon);
    // Neither icon has a direction: drawn the same way in both.
    icon_.paint(p, iconBox, kIcon, mixColor(AppColors::primary.color(), AppColors::lime.color(), t), Qt::LeftToRight);

    const QFont title = titleFont();
    const QFont small = descriptionFont();
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF smallMetrics(small);
    // AlignLeading has no AlignAbsolute beside it, so Qt mirrors it by the direction given to the
    // painter on the next line.
    const Qt::Alignment align = Qt::AlignLeading | Qt::AlignTop;
    p.setLayoutDirection(dir);
    qreal y = area.top() + kIcon + kIconGap;
    p.setFont(title);
    p.setPen(mixColor(AppColors::ink.color(), AppColors::white.color(), t));
    const QString titleText = tx(QStringLiteral("invoices.type_") + kind_);
    p.drawText(QRectF(area.left(), y, area.width(), titleMetrics.height()), align,
               titleMetrics.elidedText(titleText, Qt::ElideRight, area.width()));
    y += titleMetrics.height() + kTitleGap;
    p.setFont(small);
    p.setPen(mixColor(AppColors::muted.color(), withAlpha(AppColors::white.color(), 0.78), t));
    // The line limit is the one tileHeight_ reserves room for; more lines here would run into the
    // bottom padding.
    const QStringList lines = wrapTextLines(tx(QStringLiteral("invoices.type_") + kind_ + QStringLiteral("_desc")),
                                            small, int(area.width()), kDescriptionLines);
    for (const QString& line : lines) {
        p.drawText(QRectF(area.left(), y, area.width(), smallMetrics.lineSpacing()), align, line);
        y += smallMetrics.lineSpacing();
    }
}
