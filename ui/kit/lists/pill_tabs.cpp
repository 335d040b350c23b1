/*
 * Paints a row of pills on one widget inside a scroll area and moves it through the area's hidden
 * horizontal bar. Everything enters through setPills, which stores the specs, drives one tween per
 * pill, measures the rectangles and repaints. Painting, hit testing and shadows all read those
 * rectangles through pillRect, which mirrors them for right to left. Two event filters turn the
 * wheel and drags into bar values. A tap only emits pillTapped; the selected look changes when
 * setPills is called again with the new index.
 */
#include "ui/kit/lists/pill_tabs.h"

#include "ui/kit/buttons/activation.h"

#include "core/format/fmt.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kPillHeight = 34;
constexpr int kPadH = 14;
constexpr int kIconSize = 15;
constexpr int kInnerGap = 6;
constexpr int kBadgePadH = 7;
constexpr int kBadgeHeight = 18;
// How far the fade at an edge with more pills beyond it reaches.
constexpr int kEdgeFade = 36;
// Pixels the strip moves for one notch of a mouse wheel.
constexpr int kWheelStep = 90;

QFont labelFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::Bold);
}

QFont badgeFont()
{
    return AppTextStyles::font(TextRole::tag, QFont::ExtraBold);
}

} // namespace

// A plain mouse has only the vertical wheel: over the strip it moves the strip sideways, down
// towards the end. A strip that fits, or has reached its end, leaves the wheel to the page.
class SidewaysWheel : public QObject {
public:
    SidewaysWheel(QScrollBar* bar, QObject* parent) : QObject(parent), bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The axis with the larger movement decides, and a tie goes to the vertical one. Pixel
        // deltas are used as they are; otherwise an angle of -120 gives -120 * 90 / 120 = -90,
        // which moves the bar from 0 to 90.
        const auto along = [](const QPoint& d) { return std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y(); };
        const QPoint pixels = wheel->pixelDelta();
        const int step = !pixels.isNull() ? along(pixels) : along(wheel->angleDelta()) * kWheelStep / 120;
        const int before = bar_->value();
        if (bar_->maximum() > 0 && step != 0)
            bar_->setValue(before - step);
        // The bar clamps what it is given, so an unchanged value covers three cases at once: the
        // strip fits, it is already at that end, or the step came out as 0.
        if (bar_->value() == before) {
            wheel->ignore();
            return false;
        }
        wheel->accept();
        return true;
    }

private:
    QScrollBar* bar_;
};

// A drag along the strip scrolls it, as on a touch screen; the press it began with taps nothing.
class DragScroll : public QObject {
public:
    DragScroll(QWidget* strip, QScrollBar* bar, Activation* activation)
        : QObject(strip), strip_(strip), bar_(bar), activation_(activation)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton) {
                // Global coordinates, because the strip itself moves under the pointer while it
                // scrolls and a local position would shift with it.
                startX_ = press->globalPosition().x();
                startValue_ = bar_->value();
                armed_ = true;
                dragging_ = false;
            }
            // The press is passed on, as it may still turn out to be a tap.
            break;
        }
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            if (!armed_ || !(move->buttons() & Qt::LeftButton))
                break;
            const qreal dx = move->globalPosition().x() - startX_;
            // Below the platform's drag distance the move is left to the other handlers, so a
            // slightly shaky click stays a tap.
            if (!dragging_ && std::abs(dx) < QApplication::startDragDistance())
                break;
            // Done once, on the move that turns the press into a drag and before any scrolling, so
            // that the pill under the pointer is not tapped as well.
            if (!dragging_ && activation_)
                activation_->cancel();
            dragging_ = true;
            // The strip follows the pointer; in right to left its end lies to the left.
            const bool rtl = strip_->layoutDirection() == Qt::RightToLeft;
            // Worked out from the value at the press rather than added up move by move, so
            // rounding does not build up. With a start value of 50 and the pointer 30 pixels to
            // the left, the bar goes to 80, or to 20 in right to left.
            bar_->setValue(startValue_ + int(std::lround(rtl ? dx : -dx)));
            return true;
        }
        case QEvent::MouseButtonRelease:
            armed_ = false;
            // The release that ends a drag is swallowed; one without a drag goes on, so that a tap
            // can complete.
            if (dragging_) {
                dragging_ = false;
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* strip_;
    QScrollBar* bar_;
    // Null when the strip has no activation, and it becomes null by itself if the activation is
    // deleted first.
    QPointer<Activation> activation_;
    qreal startX_ = 0;
    int startValue_ = 0;
    bool armed_ = false;
    bool dragging_ = false;
};

// Every pill of the strip, painted; each pill eases between its two looks on its own.
class PillStrip : public QWidget {
public:
    explicit PillStrip(PillTabsBase* owner) : QWidget(owner), owner_(owner)
    {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        // Each pill is a part of its own.
        auto* activation = new Activation(this);
        // Tests the mirrored rectangles, the same ones that are painted. The gaps between pills
        // belong to none of them and give -1.
        activation->setHitTest([this](const QPoint& at) {
            for (int i = 0; i < rects_.size(); ++i) {
                if (pillRect(i).contains(at))
                    return i;
            }
            return -1;
        });
        activation->setOnTap([this, activation] { Q_EMIT owner_->pillTapped(activation->part()); });
    }

    void setPills(const QList<PillSpec>& pills, int selected)
    {
        // Only the number of pills decides whether the looks ease or jump. With the same count the
        // tweens live on, so going from pill 0 to pill 2 eases one out and the other in; with
        // another count the old tweens no longer match the pills and are made anew.
        const bool same = pills.size() == pills_.size();
        pills_ = pills;
        if (!same) {
            qDeleteAll(tweens_);
            tweens_.clear();
            qDeleteAll(shadows_);
            shadows_.clear();
            for (int i = 0; i < pills_.size(); ++i) {
                auto* t = new KitTween(PillTabsBase::kLookMs, KitTween::emphasized(), this);
                // New pills take their look at once: there is no earlier state to ease from.
                t->jumpTo(i == selected ? 1 : 0);
                connect(t, &KitTween::changed, this, qOverload<>(&QWidget::update));
                tweens_ << t;
                // An empty slot keeps this list as long as the pills, so one index serves pills,
                // tweens and shadows alike.
                shadows_ << nullptr;
            }
        } else {
            for (int i = 0; i < tweens_.size(); ++i)
                tweens_[i]->animateTo(i == selected ? 1 : 0);
        }
        // Only a pill that is or was selected casts a shadow: the others would be widgets
        // that paint nothing.
        if (selected >= 0 && selected < shadows_.size() && !shadows_[selected])
            shadows_[selected] = selectedShadow_(selected, tweens_[selected]);
        selected_ = selected;
        // Runs even when the count is unchanged, since a new label, icon or badge changes a pill's
        // width and moves those after it.
        layoutPills_();
        update();
    }

    int selected() const { return selected_; }
    int count() const { return int(pills_.size()); }
    QString label(int i) const { return i >= 0 && i < pills_.size() ? pills_.at(i).label : QString(); }
    std::optional<double> badge(int i) const { return i >= 0 && i < pills_.size() ? pills_.at(i).count : std::nullopt; }
    QRect pillRect(int i) const
    {
        // Checked against the rectangles, not the pills: setPills replaces the pills first, and
        // the rectangles follow only in layoutPills_.
        if (i < 0 || i >= rects_.size())
            return {};
        // The stored rectangles run from left to right. In a strip 300 wide, a pill stored at 0
        // with width 80 comes out at 220 in right to left.
        return QStyle::visualRect(layoutDirection(), rect(), rects_.at(i));
    }

    QSize sizeHint() const override { return QSize(contentWidth_, PillTabsBase::kHeight); }

protected:
    void changeEvent(QEvent* e) override
    {
        // The rectangles are mirrored when read, so a change of direction needs a repaint but no
        // new layout.
        if (e->type() == QEvent::LayoutDirectionChange)
            update();
        QWidget::changeEvent(e);
    }

    // A strip wider than its area fades out at each edge past which more pills lie, so that a
    // cut pill reads as "more this way" rather than as the strip's end.
    void paintEvent(QPaintEvent*) override
    {
        // The part the viewport leaves unclipped, in the strip's coordinates. A strip 500 wide in
        // a 300 wide area shows 0 to 299 when unscrolled, so there is more to the right and
        // nothing to the left.
        const QRect visible = visibleRegion().boundingRect();
        const bool moreLeft = visible.left() > 0;
        const bool moreRight = visible.right() < width() - 1;
        if (visible.isEmpty() || (!moreLeft && !moreRight)) {
            QPainter p(this);
            paintPills_(p);
            return;
        }
        const qreal dpr = devicePixelRatioF();
        // The fade works by erasing, which on the widget itself would also hit the background
        // already painted there. The pills are therefore drawn and masked on a transparent layer
        // of their own, at device resolution to stay sharp.
        QImage layer(visible.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.translate(-visible.topLeft());
            paintPills_(lp);
            // Back to the layer's own origin, since the mask spans the visible part and not the
            // whole strip.
            lp.resetTransform();
            // Keeps what is painted in proportion to the mask's alpha: black leaves a pixel as it
            // is, transparent removes it.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            // As a share of the visible width: 36 of 300 pixels is 0.12. The limit of 0.5 keeps
            // the two inner stops from crossing when less than 72 pixels are visible.
            const qreal fade = std::min(0.5, qreal(kEdgeFade) / visible.width());
            QLinearGradient mask(0, 0, visible.width(), 0);
            mask.setColorAt(0, moreLeft ? Qt::transparent : Qt::black);
            mask.setColorAt(fade, Qt::black);
            mask.setColorAt(1 - fade, Qt::black);
            mask.setColorAt(1, moreRight ? Qt::transparent : Qt::black);
            lp.fillRect(QRect(QPoint(0, 0), visible.size()), mask);
        }
        QPainter p(this);
        p.drawImage(visible.topLeft(), layer);
    }

private:
    void paintPills_(QPainter& p) const
    {
        p.setRenderHint(QPainter::Antialiasing);
        const Qt::LayoutDirection dir = layoutDirection();
        for (int i = 0; i < pills_.size(); ++i) {
            const PillSpec& pill = pills_.at(i);
            // How far the pill is towards its selected look: 0 is idle, 1 is selected, and every
            // colour below is mixed by it.
            const qreal s = tweens_.at(i)->value();
            const QRect r = pillRect(i);
            // Half a pixel in on each side, so that the one pixel outline lies on whole pixels and
            // inside the pill.
            const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
            const qreal radius = box.height() / 2;
            const QColor c = (pill.color ? *pill.color : AppColors::primary).color();
            p.setPen(QPen(mixColor(AppColors::border.color(), c, s), 1));
            p.setBrush(mixColor(AppColors::card.color(), c, s));
            p.drawRoundedRect(box, radius, radius);

            // Contents in reading order, from the pill's start edge.
            const QColor fg = mixColor(AppColors::ink.color(), Qt::white, s);
            const QColor iconColor = mixColor(c, Qt::white, s);
            int x = kPadH;
            // Hands out the next w pixels of the pill, centred vertically, and moves x past them.
            // With an icon the label starts at 14 + 15 + 6 = 35. Positions are counted from the
            // left and mirrored inside the pill on return, so the calls must come in reading
            // order.
            const auto place = [&](int w, int h) {
                const QRect logical(r.left() + x, r.top() + (r.height() - h) / 2, w, h);
                x += w;
                return QStyle::visualRect(dir, r, logical.translated(dir == Qt::RightToLeft ? 0 : 0, 0));
            };
            if (!pill.icon.isNull()) {
                pill.icon.paint(p, place(kIconSize, kIconSize), kIconSize, iconColor, dir);
                x += kInnerGap;
            }
            p.setFont(labelFont());
            p.setPen(fg);
            // Measured with the same helpers as layoutPills_; other widths here would leave the
            // contents too wide or too narrow for the rectangle.
            const int lw = labelWidth_(pill);
            p.drawText(place(lw, r.height()), Qt::AlignCenter | Qt::TextSingleLine, pill.label);
            if (pill.count) {
                x += kInnerGap;
                const QString n = Fmt::number(*pill.count);
                const int bw = badgeWidth_(n);
                const QRectF b = place(bw, kBadgeHeight);
                // The badge turns from the pill's colour to white as the pill fills, and its
                // background from 10 % to 22 % opacity; halfway it is at 16 %.
                QColor bg = mixColor(c, Qt::white, s);
                bg.setAlphaF(0.10 + (0.22 - 0.10) * s);
                p.setPen(Qt::NoPen);
                p.setBrush(bg);
                p.drawRoundedRect(b, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
                p.setFont(badgeFont());
                p.setPen(mixColor(c, Qt::white, s));
                p.drawText(b, Qt::AlignCenter | Qt::TextSingleLine, n);
            }
        }
    }

    static int labelWidth_(const PillSpec& pill)
    {
        // Rounded up, so a fraction of a pixel does not cut the text.
        return int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(pill.label)));
    }
    static int badgeWidth_(const QString& n)
    {
        // Never narrower than it is high: text 3 pixels wide would give 17, which is raised to 18
        // and makes the badge a circle.
        return qMax(kBadgeHeight, int(std::ceil(QFontMetricsF(badgeFont()).horizontalAdvance(n))) + 2 * kBadgePadH);
    }

    // Lays the pills out from the left, whatever the layout direction. A pill with an icon and a
    // label 40 wide takes 28 + 40 + 21 = 89 pixels, so the next one starts at 97.
    void layoutPills_()
    {
        rects_.clear();
        int x = 0;
        for (const PillSpec& pill : pills_) {
            int w = kPadH * 2 + labelWidth_(pill);
            if (!pill.icon.isNull())
                w += kIconSize + kInnerGap;
            if (pill.count)
                w += kInnerGap + badgeWidth_(Fmt::number(*pill.count));
            rects_ << QRect(x, (PillTabsBase::kHeight - kPillHeight) / 2, w, kPillHeight);
            x += w + PillTabsBase::kGap;
        }
        // Takes off the gap after the last pill; without pills this would be -8, hence the lower
        // limit of 0.
        contentWidth_ = qMax(0, x - PillTabsBase::kGap);
        setFixedSize(contentWidth_, PillTabsBase::kHeight);
    }

    // The selected pill's shadow falls below the strip, past the edges of the scroll area.
    ShadowCaster* selectedShadow_(int i, KitTween* tween)
    {
        // Colour and box are looked up by index when asked for, so the caster stays right after a
        // setPills with the same count. The index is checked because setPills replaces the pills
        // before it deletes the old casters.
        auto* shadow = new ShadowCaster(
            this,
            [this, i] {
                QColor c = (i < pills_.size() && pills_.at(i).color ? *pills_.at(i).color : AppColors::primary).color();
                c.setAlphaF(0.28);
                return QList<BoxShadow>{BoxShadow{c, QPointF(0, 5), 14, 0}};
            },
            kPillHeight / 2.0);
        shadow->setBox([this, i] { return QRectF(pillRect(i)).adjusted(0.5, 0.5, -0.5, -0.5); });
        shadow->setPastScrollEdge(true);
        // Set once by hand, as the signal below reports only later changes. The shadow then fades
        // with its pill's look, also after another pill is selected.
        shadow->setStrength(tween->value());
        connect(tween, &KitTween::changed, shadow, [shadow, tween] { shadow->setStrength(tween->value()); });
        return shadow;
    }

    PillTabsBase* owner_;
    QList<PillSpec> pills_;
    QList<QRect> rects_;
    QList<KitTween*> tweens_;
    QList<ShadowCaster*> shadows_;
    // -1 when no pill is selected.
    int selected_ = -1;
    int contentWidth_ = 0;
};

PillTabsBase::PillTabsBase(QWidget* parent) : QScrollArea(parent), strip_(new PillStrip(this))
{
    // Has to come before the background is switched off, because setWidget switches it on.
    setWidget(strip_);
    // The scroll area fills what it holds with the window colour; the pills sit on whatever is under them.
    strip_->setAutoFillBackground(false);
    // The strip keeps the fixed width from layoutPills_; whatever exceeds the viewport becomes the
    // scroll range.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    // Hidden but still in use: both event filters and the edge fades work through the horizontal
    // bar's value.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // The area fills the strip it is given; the selected pill's shadow lies under it.
    strip_->setAutoFillBackground(false);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The edge fades follow the scroll position.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, strip_, qOverload<>(&QWidget::update));
    // The strip does not handle the wheel itself, so the event travels up to the viewport, where
    // this filter meets it.
    viewport()->installEventFilter(new SidewaysWheel(horizontalScrollBar(), this));
    // Installed after the strip's own activation, so it sees a press's moves first.
    strip_->installEventFilter(new DragScroll(strip_, horizontalScrollBar(), strip_->findChild<Activation*>()));
}

void PillTabsBase::setPills(const QList<PillSpec>& pills, int selected)
{
    strip_->setPills(pills, selected);
}

QWidget* PillTabsBase::strip() const
{
    return strip_;
}

int PillTabsBase::selectedIndex() const
{
    return strip_->selected();
}

int PillTabsBase::pillCount() const
{
    return strip_->count();
}

QString PillTabsBase::pillLabel(int index) const
{
    return strip_->label(index);
}

std::optional<double> PillTabsBase::pillBadge(int index) const
{
    return strip_->badge(index);
}

QRect PillTabsBase::pillRect(int index) const
{
    return strip_->pillRect(index);
}

// The new labels come back through setPills with the same number of pills, so widths are measured
// again while the looks carry on.
void PillTabsBase::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        relabel_();
}

QSize PillTabsBase::sizeHint() const
{
    // The width of all pills together. A layout may give less, and then the strip scrolls.
    return QSize(strip_->sizeHint().width(), kHeight);
}
