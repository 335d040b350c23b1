/*
 * Shows the payment methods as self-painted chips that wrap under a painted heading. A click only
 * emits `changed`; the chips change their look when the owner answers with `setValue`. One
 * routine, `place_`, both measures and places the chips, so the height given to the layout matches
 * what is later laid out. It has to run again whenever the width, the direction or the label texts
 * change.
 */
#include "ui/kit/fields/pay_method_picker.h"

#include "core/state/translation.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/tv_icon.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kGap = 6;
constexpr int kHeadingGap = 6;
constexpr int kChipHeight = 38;
constexpr int kChipPadH = 14;
constexpr int kIconSize = 16;
constexpr int kIconGap = 7;

QFont headingFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::DemiBold);
}

QFont chipFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::DemiBold);
}

// One pill-shaped chip with icon and label. It is not checkable: `selected_` is set by the picker
// alone, so a click by itself leaves the look unchanged.
class PayChip : public QAbstractButton {
public:
    PayChip(const PayMethod& method, QWidget* parent) : QAbstractButton(parent), method_(method)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setText(tx(QString::fromLatin1(method_.labelKey)));
        setAccessibleName(text());
    }

    QString key() const { return QString::fromLatin1(method_.key); }
    void setSelected(bool selected)
    {
        selected_ = selected;
        update();
    }
    bool isSelected() const { return selected_; }
    void retranslate()
    {
        setText(tx(QString::fromLatin1(method_.labelKey)));
        setAccessibleName(text());
        // The new label may be wider or narrower, and `sizeHint` is measured from it.
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(chipFont());
        // Rounded up so the label is not cut: a text 40.3 wide gives 28 + 16 + 7 + 40.3 = 91.3, so
        // 92.
        return QSize(int(std::ceil(2 * kChipPadH + kIconSize + kIconGap + fm.horizontalAdvance(text()))), kChipHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double r = box.height() / 2;
        QColor fill = selected_ ? AppColors::primary.color() : AppColors::card.color();
        // Hover, press and focus tint only a chip that is not selected; the selected one keeps its
        // fill.
        if (!selected_ && (underMouse() || isDown() || hasFocus()))
            fill = AppColors::surface.color();
        p.setPen(QPen(selected_ ? AppColors::primary.color() : AppColors::border.color(), 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, r, r);

        const QColor ink = selected_ ? AppColors::white.color() : AppColors::ink.color();
        const Qt::LayoutDirection dir = layoutDirection();
        QRectF iconBox(kChipPadH, 0, kIconSize, height());
        QRectF textBox(kChipPadH + kIconSize + kIconGap, 0, width() - 2 * kChipPadH - kIconSize - kIconGap, height());
        // Mirrors both boxes: in a chip 92 wide the icon at 14 to 30 moves to 62 to 78, and the
        // text at 37 to 78 moves to 14 to 55.
        if (dir == Qt::RightToLeft) {
            iconBox.moveLeft(width() - iconBox.right());
            textBox.moveLeft(width() - textBox.right());
        }
        method_.icon.paint(p, iconBox, kIconSize, ink, dir);
        p.setFont(chipFont());
        p.setPen(ink);
        p.setLayoutDirection(dir);
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading, text());
    }

private:
    PayMethod method_;
    bool selected_ = false;
};

} // namespace

const QList<PayMethod>& PayMethodPicker::methods()
{
    // The order here is the order of the chips. `key` is what `value()` and `changed` carry,
    // `labelKey` is looked up for the shown text.
    static const QList<PayMethod> all = {
        {"cash", "pay_method.cash", AppIcons::money},
        {"card", "pay_method.card", AppIcons::creditCard},
        {"transfer", "pay_method.transfer", AppIcons::bank},
    };
    return all;
}

PayMethodPicker::PayMethodPicker(std::optional<QString> value, QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, since a narrow picker wraps its chips onto more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const PayMethod& m : methods()) {
        auto* chip = new PayChip(m, this);
        connect(chip, &QAbstractButton::clicked, this, [this, key = chip->key()] { Q_EMIT changed(key); });
        chips_.append(chip);
    }
    onLanguageChange(this, [this] {
        for (QAbstractButton* c : chips_)
            static_cast<PayChip*>(c)->retranslate();
        // New labels mean new chip widths. The picker's own size may stay the same, and then no
        // resize event comes, so the chips are placed here as well.
        updateGeometry();
        place_(width(), true);
        update();
    });
    setValue(std::move(value));
}

void PayMethodPicker::setValue(std::optional<QString> value)
{
    // Kept even when no chip has this key; then all chips are shown unselected. No signal is
    // emitted, so an owner may call this from its `changed` handler without a loop.
    value_ = std::move(value);
    for (QAbstractButton* c : chips_) {
        auto* chip = static_cast<PayChip*>(c);
        chip->setSelected(value_ && *value_ == chip->key());
    }
}

QAbstractButton* PayMethodPicker::chip(const QString& key) const
{
    for (QAbstractButton* c : chips_)
        if (static_cast<PayChip*>(c)->key() == key)
            return c;
    return nullptr;
}

int PayMethodPicker::headingHeight_() const
{
    return int(std::ceil(QFontMetricsF(headingFont()).height()));
}

// Walks the chips row by row, moving them only when `apply` is set. With a width of 200 and chips
// of 80, 90 and 100, the first two sit at 0 and 86; the third would end at 182 + 100 = 282, so it
// starts a new row 44 px lower.
int PayMethodPicker::place_(int width, bool apply) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int top = headingHeight_() + kHeadingGap;
    int x = 0;
    int y = top;
    int rowH = 0;
    for (QAbstractButton* c : chips_) {
        const QSize s = c->sizeHint();
        // The first chip of a row is never wrapped: one wider than the picker would otherwise
        // leave an empty row above it.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowH + kGap;
            rowH = 0;
        }
        if (apply)
            c->setGeometry(rtl ? width - x - s.width() : x, y, s.width(), s.height());
        x += s.width() + kGap;
        rowH = std::max(rowH, s.height());
    }
    return y + rowH;
}

int PayMethodPicker::heightForWidth(int width) const
{
    return place_(width, false);
}

QSize PayMethodPicker::sizeHint() const
{
    int w = 0;
    for (QAbstractButton* c : chips_)
        w += c->sizeHint().width();
    // All chips on one row, with gaps only between them: 80 + 90 + 100 + 12 = 282, which `place_`
    // accepts without wrapping.
    w += kGap * int(chips_.size() - 1);
    return QSize(w, heightForWidth(w));
}

QSize PayMethodPicker::minimumSizeHint() const
{
    int w = 0;
    // The widest chip sets the least width; the height is then that of the rows wrapped at this
    // width.
    for (QAbstractButton* c : chips_)
        w = std::max(w, c->sizeHint().width());
    return QSize(w, heightForWidth(w));
}

void PayMethodPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_(width(), true);
}

void PayMethodPicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        // A change of direction brings no resize, yet the chips must move to the other edge.
        place_(width(), true);
        update();
    }
}

void PayMethodPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(headingFont());
    p.setPen(AppColors::muted.color());
    p.setLayoutDirection(layoutDirection());
    // The heading is looked up at each paint, so a repaint is enough after a language change.
    p.drawText(QRect(0, 0, width(), headingHeight_()), Qt::AlignVCenter | Qt::AlignLeading,
               tx(QStringLiteral("pay_method.title")));
}
