/*
 * Shows an amount in a box whose tint tells a loss from a gain. setAmount stores the figures and
 * sends the tween towards 1 for a negative amount or 0 otherwise; each tween step repaints the box
 * and its icon, which both take their blend from color_(). The amount's text does not blend but
 * switches colour at once.
 */
#include "features/trading/widgets/profit_box.h"

#include "core/format/fmt.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The icon in the result's colour, painted by the box itself so that it follows the colour.
class ProfitIcon : public QWidget {
public:
    // The colour comes as a function, so each paint asks for the blend of that moment rather than
    // one fixed at construction.
    explicit ProfitIcon(std::function<QColor()> color, QWidget* parent = nullptr)
        : QWidget(parent), color_(std::move(color))
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::trendUp.paint(p, rect(), 18, color_(), layoutDirection());
    }

private:
    std::function<QColor()> color_;
};

} // namespace

ProfitBox::ProfitBox(const UiText& label, int padding, QWidget* parent)
    : QWidget(parent), sign_(new KitTween(kColorMs, KitTween::emphasized(), this))
{
    setObjectName(QStringLiteral("tradingProfit"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(10);
    auto* icon = new ProfitIcon([this] { return color_(); });
    row->addWidget(icon, 0, Qt::AlignVCenter);
    label_ = new TextLine(label, AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::ink);
    row->addWidget(label_, 1);
    value_ = new TextLine(QString(), AppTextStyles::font(TextRole::tileTitle, QFont::ExtraBold), AppColors::success);
    value_->setForceLtr(true);
    row->addWidget(value_);
    connect(sign_, &KitTween::changed, this, [this, icon](qreal) {
        value_->setColor(negative() ? AppColors::danger : AppColors::success);
        icon->update();
        update();
    });
    // The amount is formatted into plain text, so a new language needs it formatted again.
    onLanguageChange(this, [this] { value_->setText(amountText()); });
}

void ProfitBox::setAmount(double amount, const QString& currency)
{
    // Read before amount_ is overwritten, because negative() looks at amount_.
    const bool wasNegative = negative();
    amount_ = amount;
    currency_ = currency;
    value_->setText(amountText());
    value_->setColor(negative() ? AppColors::danger : AppColors::success);
    // The first amount jumps to its colour, so a box opening on a loss does not sweep over from
    // success. Later ones animate only when the sign flips: 5 to -3 runs the tween to 1, while -3
    // to -8 leaves it alone.
    if (!set_)
        sign_->jumpTo(negative() ? 1 : 0);
    else if (wasNegative != negative())
        sign_->animateTo(negative() ? 1 : 0);
    set_ = true;
    update();
}

QString ProfitBox::amountText() const
{
    return Fmt::money(amount_, currency_);
}

QColor ProfitBox::color_() const
{
    // A tween value of 0 is the success colour and 1 is danger; an amount of exactly 0 counts as
    // success.
    return mixColor(AppColors::success.color(), AppColors::danger.color(), sign_->value());
}

void ProfitBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_();
    fill.setAlphaF(0.08f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}
