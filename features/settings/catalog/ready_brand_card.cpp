/*
 * Shows one brand as a card whose picks and open state live in the controller. Taps on the header,
 * the boxes and the chips are sent there as edits, and refresh() reads the state back and brings
 * visibility, texts, ticks, chevron and chips in line with it. The card itself calls refresh()
 * only at the end of its constructor, so later changes need a call from outside. Which controls
 * the header has is settled once, from the brand's models, while the chips exist only as long as
 * the card is open.
 */
#include "features/settings/catalog/ready_brand_card.h"

#include "core/state/translation.h"
#include "features/settings/catalog/catalog_ready_controller.h"
#include "features/settings/catalog/have_tag.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextOption>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kTile = 36;
constexpr int kChipGap = 6;

QColor alpha(TvColor token, qreal a)
{
    QColor c = token.color();
    c.setAlphaF(float(a));
    return c;
}

// The first letter of the brand on a tinted square: green while the shop has all its models.
class LetterTile : public QWidget {
public:
    explicit LetterTile(QString letter) : letter_(std::move(letter)) { setFixedSize(kTile, kTile); }
    void setGreen(bool green)
    {
        green_ = green;
        update();
    }
    // Used for painting and by letterColor(), so the colour reported is the colour drawn.
    QColor ink() const { return (green_ ? AppColors::success : AppColors::primary).color(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(green_ ? alpha(AppColors::success, 0.14) : AppColors::tint.color());
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.setPen(ink());
        p.setFont(AppTextStyles::font(TextRole::tileTitle, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, letter_);
    }

private:
    QString letter_;
    bool green_ = false;
};

// The card's chevron: down while closed, half a turn while open.
class Chevron : public QWidget {
public:
    Chevron()
    {
        setFixedSize(22, 22);
        anim_.setDuration(ReadyBrandCard::kTurnMs);
        anim_.setEasingCurve(QEasingCurve::InOutCubic);
        QObject::connect(&anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            angle_ = v.toReal();
            update();
        });
    }
    // Every refresh() of the card calls this, so an unchanged target returns early and leaves a
    // running turn alone. With motion off or the chevron not visible the angle jumps to its end.
    void setOpen(bool open)
    {
        const qreal to = open ? 180.0 : 0.0;
        if (target_ == to)
            return;
        target_ = to;
        anim_.stop();
        if (!Motion::on() || !isVisible()) {
            angle_ = to;
            update();
            return;
        }
        // Starts from the angle reached so far: a card closed when the chevron is at 120 degrees
        // turns from 120 back to 0, without a jump to 180.
        anim_.setStartValue(angle_);
        anim_.setEndValue(to);
        anim_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Rotation goes around the origin, so the origin is moved to the centre, 11 by 11 in this
        // square of 22, and back again afterwards.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(angle_);
        p.translate(-width() / 2.0, -height() / 2.0);
        AppIcons::caretDown.paint(p, QRectF(rect()), 18, AppColors::faint.color(), Qt::LeftToRight);
    }

private:
    QVariantAnimation anim_;
    qreal angle_ = 0;
    qreal target_ = 0;
};

// The lime "+p" pill of the picks; a count reads left to right in every language.
class PlusPill : public QWidget {
public:
    PlusPill()
    {
        setObjectName(QStringLiteral("readyPicked"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setText(const QString& text)
    {
        text_ = text;
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(AppTextStyles::font(TextRole::tag, QFont::Bold));
        // Leaves 8 on each side of the text: a text 14 wide gives a pill of 30 by 22.
        return QSize(fm.horizontalAdvance(text_) + 16, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::lime.color());
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(AppColors::darkFixed.color());
        p.setFont(AppTextStyles::font(TextRole::tag, QFont::Bold));
        QTextOption option(Qt::AlignCenter);
        option.setTextDirection(Qt::LeftToRight);
        p.drawText(QRectF(rect()), text_, option);
    }

private:
    QString text_;
};

} // namespace

ReadyBrandCard::ReadyBrandCard(CatalogReadyController* controller, ReadyBrand brand, QWidget* parent)
    : QWidget(parent), controller_(controller), brand_(std::move(brand))
{
    setObjectName(QStringLiteral("readyBrand"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(10);

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("readyBrandHeader"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* letter = new LetterTile(brand_.letter());
    letter_ = letter;
    row->addWidget(letter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new TextLine(brand_.name, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    name->setObjectName(QStringLiteral("readyBrandName"));
    texts->addWidget(name);
    subtitle_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::muted);
    subtitle_->setObjectName(QStringLiteral("readyBrandSub"));
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    pill_ = new PlusPill;
    row->addWidget(pill_);

    // n counts all models and k the new ones. With 5 models of which 2 are new the header gets the
    // "all" box and the chevron; with 5 and none new, the chevron alone. Without models it gets
    // the "have" tag or a box for the brand itself. Controls not created stay null, and refresh()
    // tests for that.
    const int n = int(brand_.models.size());
    const int k = int(brand_.newModels().size());
    if (n >= 1) {
        if (k >= 1) {
            all_ = new QCheckBox;
            all_->setObjectName(QStringLiteral("readyAll"));
            all_->setTristate(true);
            all_->setCursor(Qt::PointingHandCursor);
            // clicked comes from the user's action and not from setCheckState(), so refresh() can
            // set the box without sending an edit back. The same holds for the brand's own box
            // below.
            connect(all_, &QCheckBox::clicked, this, [this] {
                if (controller_)
                    controller_->edit([b = brand_](ReadyState& s) { s.tapAll(b); });
            });
            row->addWidget(all_);
        }
        chevron_ = new Chevron;
        row->addWidget(chevron_);
        header_->setCursor(Qt::PointingHandCursor);
        auto* tap = new Activation(header_);
        tap->setOnTap([this] {
            if (controller_)
                controller_->edit([b = brand_](ReadyState& s) { s.toggleOpen(b); });
        });
    } else if (brand_.have) {
        have_ = new HaveTag;
        row->addWidget(have_);
    } else {
        brandBox_ = new QCheckBox;
        brandBox_->setObjectName(QStringLiteral("readyBrandBox"));
        brandBox_->setCursor(Qt::PointingHandCursor);
        connect(brandBox_, &QCheckBox::clicked, this, [this] {
            if (controller_)
                controller_->edit([b = brand_](ReadyState& s) { s.toggleBrand(b); });
        });
        row->addWidget(brandBox_);
    }
    column->addWidget(header_);
    chipsHost_ = new QWidget;
    chipsHost_->setObjectName(QStringLiteral("readyChips"));
    new FlowLayout(kChipGap, kChipGap, chipsHost_);
    chipsHost_->hide();
    column->addWidget(chipsHost_);
    // Last, because it touches the letter, the subtitle, the pill and the chips' host, and may
    // build the chips at once if the state has this brand open.
    refresh();
}

ReadyBrandCard::~ReadyBrandCard() = default;

QColor ReadyBrandCard::letterColor() const
{
    return static_cast<LetterTile*>(letter_)->ink();
}

QString ReadyBrandCard::pickedText() const
{
    // isVisibleTo() asks whether the pill would show if the card did, so the answer is right even
    // while the card itself is hidden.
    return static_cast<PlusPill*>(pill_)->isVisibleTo(this) ? static_cast<PlusPill*>(pill_)->text() : QString();
}

QColor ReadyBrandCard::borderColor() const
{
    // Goes by the picks as of the last refresh(), not by the controller's state at the time of
    // painting.
    return (picked_ ? AppColors::primary : AppColors::border).color();
}

void ReadyBrandCard::refresh()
{
    if (!controller_)
        return;
    const ReadyState& s = controller_->state();
    // A brand that does not pass is hidden, not removed, and the rest is still brought up to date,
    // so it is right when the card shows again.
    setVisible(s.passes(brand_));
    const ReadyState::Counts c = s.counts(brand_);
    picked_ = c.p >= 1;
    // Green needs at least one model and no new one: n = 4, k = 0 is green, while n = 4, k = 1 and
    // n = 0 are not.
    static_cast<LetterTile*>(letter_)->setGreen(!(c.k >= 1 || c.n == 0));

    UiText sub = c.n >= 1 ? UiText(TextKey("catalog_ready.models_n", {{QStringLiteral("n"), QString::number(c.n)}}))
                          : UiText(TextKey("catalog_ready.brand_only"));
    // With n = 5 and k = 2 the subtitle gives 5 models and, after the dot, 3 that the shop has.
    // With nothing had, the second part is left out.
    if (c.k < c.n)
        sub += UiText(QStringLiteral(" · "))
               + UiText(TextKey("catalog_ready.have_n", {{QStringLiteral("n"), QString::number(c.n - c.k)}}));
    subtitle_->setText(sub);
    static_cast<PlusPill*>(pill_)->setText(QStringLiteral("+") + QString::number(c.p));
    pill_->setVisible(c.p >= 1);
    if (all_) {
        switch (s.allBox(brand_)) {
        case ReadyState::AllBox::ticked:
            all_->setCheckState(Qt::Checked);
            break;
        case ReadyState::AllBox::mixed:
            all_->setCheckState(Qt::PartiallyChecked);
            break;
        default:
            all_->setCheckState(Qt::Unchecked);
            break;
        }
        // The box takes plain text, so the translation is looked up again on each refresh.
        all_->setText(tx(QStringLiteral("catalog_ready.all")));
    }
    if (brandBox_)
        brandBox_->setChecked(s.pickedBrands.contains(brand_.id));

    const bool open = c.n >= 1 && s.isOpen(brand_);
    if (chevron_)
        static_cast<Chevron*>(chevron_)->setOpen(open);
    // Chips are built or dropped only when the card changes between open and closed. While it
    // stays open the same widgets are kept and just recoloured, so a refresh that follows a tap on
    // a chip does not delete that chip. `open_` still holds the previous state here and is updated
    // afterwards.
    if (open && !open_)
        buildChips_();
    else if (!open && open_)
        dropChips_();
    open_ = open;
    if (open_)
        paintChips_();
    update();
}

// Expects both lists to be empty, which holds because it runs only on the change from closed to
// open. Each chip is appended together with its model, so paintChips_() can pair them by index.
// Colours, ticks and filtering are left to paintChips_(), which refresh() calls right after.
void ReadyBrandCard::buildChips_()
{
    auto* flow = static_cast<FlowLayout*>(chipsHost_->layout());
    for (const ReadyModel& model : brand_.models) {
        auto* chip = new ChoiceChip(model.name, ChoiceChip::Kind::filter);
        chip->setObjectName(QStringLiteral("readyModel"));
        if (model.have) {
            // What the shop has is shown ticked and takes no tap.
            chip->setOnTap({});
            chip->setCursor(Qt::ArrowCursor);
        } else {
            // The model is captured by value, so the handler does not depend on the lists that
            // dropChips_() clears.
            connect(chip, &ChoiceChip::tapped, this, [this, model] {
                if (controller_)
                    controller_->edit([model](ReadyState& s) { s.toggleModel(model); });
            });
        }
        flow->addWidget(chip);
        chips_.append(chip);
        chipModels_.append(model);
    }
    chipsHost_->show();
}

void ReadyBrandCard::dropChips_()
{
    // Deleting a widget also takes it out of its layout, so the flow is empty for the next build.
    for (ChoiceChip* chip : std::as_const(chips_))
        delete chip;
    chips_.clear();
    chipModels_.clear();
    chipsHost_->hide();
}

// Reads the controller without a test of its own, so it may only be called after refresh() has
// made that test.
void ReadyBrandCard::paintChips_()
{
    const ReadyState& s = controller_->state();
    for (int i = 0; i < chips_.size(); ++i) {
        const ReadyModel& model = chipModels_[i];
        ChoiceChip* chip = chips_[i];
        const bool picked = s.isPicked(model);
        ChoiceChip::Colors colors;
        colors.text = colors.idleText = AppColors::ink;
        if (model.have) {
            colors.fill = AppColors::success;
            colors.fillOpacity = 0.10;
            colors.border = AppColors::border;
            colors.icon = AppColors::success;
        } else {
            colors.fill = AppColors::tint;
            colors.border = picked ? AppColors::primary : AppColors::border;
            colors.icon = AppColors::primary;
        }
        chip->setColors(colors);
        // A model the shop has is ticked whether or not it is picked; for the others the tick
        // follows the state.
        chip->setSelected(model.have || picked);
        // Chips that do not match are hidden and keep their place in the lists, so the indexes
        // stay paired with the models.
        chip->setVisible(s.matches(brand_, model));
    }
}

void ReadyBrandCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(AppColors::card.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
