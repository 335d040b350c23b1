/*
 * Paints the registration page's own widgets and animates the step track and the success view. The
 * widgets keep plain state, such as step_, score_ or selected_; a setter changes it and asks for a
 * repaint, and paintEvent() works out positions afresh from the current size and layout direction.
 * A tap on a TypeCard goes through click() to the callback its creator passed in, while TypeGrid
 * owns the cards and sets their geometry. Height reported to a layout and space used in painting
 * or placing are computed from the same numbers, so the two sides have to change together.
 * RegisterSuccess plays its animation on the first show only.
 */
#include "features/auth/register_widgets.h"

#include "ui/kit/buttons/activation.h"

#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "core/utils/json_read.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/data_text.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/shadow_painter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Scores 3 and 4 share the success colour, so only the number of lit segments and the label tell
// them apart.
QColor scoreColor(int score)
{
    switch (score) {
    case 0:
        return AppColors::danger;
    case 1:
        return AppColors::warning;
    case 2:
        return QColor::fromRgba(0xFFEAB308);
    default:
        return AppColors::success;
    }
}

// Start and end positions along a row that spreads three items from edge to edge.
qreal spread(qreal width, qreal item, int index)
{
    // Gives the centre of the item, not its left edge. With a width of 320 and items of 38 the
    // centres are 19, 160 and 301, so the outer items touch the edges of the row.
    return item / 2 + (width - item) * index / 2.0;
}

} // namespace

// Steps run from 0 to 2, which makes fill_ start at 0, 0.5 or 1. The glow asks currentCircle() for
// its box through a callback, so after a change of step it only needs an update().
StepsIndicator::StepsIndicator(int step, QWidget* parent) : QWidget(parent), step_(step), fill_(step / 2.0)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* glow = new ShadowCaster(
        this, [] { return AppShadows::glow(AppColors::primary); }, 19);
    glow->setBox([this] { return currentCircle(); });
    glow_ = glow;
}

// Uses the same spread() and mirroring as paintEvent(), because the glow is drawn by another
// widget and has to lie exactly under the painted circle. At a width of 320, step 0 is centred on
// 19 from left to right and on 301 from right to left.
QRectF StepsIndicator::currentCircle() const
{
    const qreal w = width();
    const qreal from = spread(w, 38, step_);
    const qreal cx = layoutDirection() == Qt::RightToLeft ? w - from : from;
    return QRectF(cx - 19, 0, 38, 38);
}

void StepsIndicator::changeEvent(QEvent* event)
{
    // The current circle changes sides with the direction.
    if (event->type() == QEvent::LayoutDirectionChange && glow_)
        glow_->update();
    QWidget::changeEvent(event);
}

void StepsIndicator::setStep(int step)
{
    if (step == step_)
        return;
    // The circles and labels read step_ and switch at the next repaint; only the track, which
    // reads fill_, glides to its new length.
    step_ = step;
    if (glow_)
        glow_->update();
    // Stopped before the motion check, so that a running animation cannot overwrite fill_ after it
    // has been set directly. Stopping also deletes the animation, and the QPointer then clears
    // itself.
    if (anim_)
        anim_->stop();
    if (!Motion::on()) {
        fill_ = step / 2.0;
        update();
        return;
    }
    auto* anim = new QVariantAnimation(this);
    // Starts from the share shown now rather than from the old step's share, so a change in the
    // middle of an animation goes on without a jump.
    anim->setStartValue(fill_);
    anim->setEndValue(step / 2.0);
    anim->setDuration(450);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The control points' heights stay between 0 and 1, so fill_ does not overshoot its target and
    // the fill does not run past the circle it is heading for.
    curve.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1, 1));
    anim->setEasingCurve(curve);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fill_ = v.toReal();
        update();
    });
    anim_ = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void StepsIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal w = width();
    auto x = [&](qreal fromStart) { return rtl ? w - fromStart : fromStart; };
    const qreal cy = 19;

    // The track runs from 18 to w - 18, which hides its ends beneath the outer circles. At a width
    // of 320 it is 284 long, so a fill of 0.5 covers 142 and ends at 160, the centre of the middle
    // circle.
    const qreal trackW = w - 36;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(AppColors::border));
    p.drawRoundedRect(QRectF(18, cy - 2, trackW, 4), 2, 2);
    if (fill_ > 0) {
        const qreal fw = trackW * fill_;
        // A rectangle needs its left edge, which from right to left is the far end of the fill: at
        // width 320 and half filled it spans 160 to 302. The gradient goes through x() instead, so
        // its first colour stays at the start side.
        const QRectF fillRect(rtl ? w - 18 - fw : 18, cy - 2, fw, 4);
        QLinearGradient g(x(18), 0, x(18 + fw), 0);
        g.setColorAt(0, QColor(AppColors::success));
        g.setColorAt(1, QColor(AppColors::lime));
        p.setBrush(g);
        p.drawRoundedRect(fillRect, 2, 2);
    }

    const QString labels[] = {tx(QStringLiteral("reg.step_account")), tx(QStringLiteral("reg.step_store")),
                              tx(QStringLiteral("reg.step_review"))};
    for (int i = 0; i < 3; ++i) {
        const bool current = i == step_;
        const qreal d = current ? 38 : 34;
        // The slot is 38 wide for the smaller circles too, so a circle keeps its centre when it
        // becomes the current one and grows from 34 to 38.
        const qreal cx = x(spread(w, 38, i));
        const QRectF circle(cx - d / 2, cy - d / 2, d, d);
        if (current) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(AppColors::primary));
            p.drawEllipse(circle);
        } else if (i < step_) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(AppColors::success));
            p.drawEllipse(circle);
            AppIcons::checkBold.paint(p, circle, 16, Qt::white, layoutDirection());
        } else {
            p.setPen(QPen(QColor(AppColors::border), 2));
            p.setBrush(QColor(AppColors::card));
            // Pulled in by half of the 2 pixel pen, so the outline's outer edge matches the size
            // of a filled circle.
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
        // Finished steps already carry a check mark; only the current and later ones show their
        // number, counted from 1.
        if (i >= step_) {
            p.setPen(QColor(current ? AppColors::lime : AppColors::muted));
            p.setFont(AppTextStyles::font(TextRole::tileTitle, QFont::ExtraBold));
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        }
        p.setFont(AppTextStyles::font(TextRole::note, current ? QFont::Bold : QFont::Medium));
        p.setPen(QColor(i > step_ ? AppColors::muted : AppColors::ink));
        // The end labels stay inside the row: the first hugs the start edge, the last the end.
        const qreal labelW = std::min<qreal>(w / 3, 140);
        QRectF labelRect(cx - labelW / 2, 38 + 8, labelW, 18);
        if (labelRect.left() < 0)
            labelRect.moveLeft(0);
        if (labelRect.right() > w)
            labelRect.moveRight(w);
        p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, labels[i]);
    }
}

StrengthBar::StrengthBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(18);
}

// The score is clamped because label() builds its translation key from it: only reg.strength_0 to
// reg.strength_4 can be asked for.
void StrengthBar::setScore(int score, bool empty)
{
    score_ = std::clamp(score, 0, 4);
    empty_ = empty;
    update();
}

QString StrengthBar::label() const
{
    return tx(QStringLiteral("reg.strength_") + QString::number(score_));
}

void StrengthBar::paintEvent(QPaintEvent*)
{
    // Nothing is drawn for an empty password, but the fixed height stays, so the form around the
    // bar does not move when typing begins.
    if (empty_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFont font = AppTextStyles::font(TextRole::footnote, QFont::Bold);
    const qreal labelW = QFontMetricsF(font).horizontalAdvance(label()) + 1;
    const qreal segmentsW = width() - labelW - 8;
    // Each of the four segments is followed by a gap of 5. With a width of 300 and a label of 60,
    // 232 remain and a segment is (232 - 20) / 4 = 53 wide. The floor of 4 keeps the segments
    // visible beside a long label.
    const qreal seg = std::max<qreal>(4, (segmentsW - 4 * 5) / 4);
    const QColor on = scoreColor(score_);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const qreal start = i * (seg + 5);
        const QRectF r(rtl ? width() - start - seg : start, (height() - 5) / 2.0, seg, 5);
        // Score 0 lights no segment, so only the coloured label shows it.
        p.setBrush(i < score_ ? on : QColor(AppColors::border));
        p.drawRoundedRect(r, 3, 3);
    }
    p.setPen(on);
    p.setFont(font);
    const QRectF textRect(rtl ? 0 : width() - labelW, 0, labelW, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignHCenter, label());
}

TypeCard::TypeCard(const Json& type, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap))
{
    key_ = JsonRead::str(type, "key");
    label_ = JsonRead::str(type, "label");
    QStringList devices;
    // A missing or non-array list leaves devices_ empty, and then both heightForWidth() and
    // paintEvent() drop the devices line.
    if (type.contains("devices") && type["devices"].is_array()) {
        for (const Json& d : type["devices"])
            devices.append(JsonRead::text(d));
    }
    devices_ = devices.join(QStringLiteral(" · "));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // After the event: the choice may rebuild what holds this card.
    (new Activation(this))->setOnTap([this] { QTimer::singleShot(0, this, [this] { click(); }); });
    const QString url = JsonRead::str(type, "icon_url");
    if (!url.isEmpty()) {
        // Until the picture arrives, or when there is no URL, image_ stays null and paintEvent()
        // draws the phone icon in its place.
        NetworkImage::instance().load(QUrl(url), this, [this](const QImage& img) {
            image_ = img;
            update();
        });
    }
}

// Only reports the tap. The card does not mark itself as chosen; its owner does that through
// setSelected() or by building new cards.
void TypeCard::click()
{
    if (onTap_)
        onTap_();
}

void TypeCard::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

// Has to mirror the vertical steps of paintEvent(): 12 margin, 42 picture, 8 gap, one or two label
// lines, the optional devices line with 2 above it, and 12 margin. A card 130 wide leaves 106 for
// text, so a label measuring 150 counts as two lines; at a line height of 17 and without devices
// the result is 108.
int TypeCard::heightForWidth(int width) const
{
    const QFontMetricsF label(AppTextStyles::font(TextRole::smallTitle));
    const qreal textW = width - 24;
    const int lines = label.horizontalAdvance(label_) > textW ? 2 : 1;
    int h = 12 + 42 + 8 + int(std::ceil(lines * label.height()));
    if (!devices_.isEmpty())
        h += int(std::ceil(QFontMetricsF(AppTextStyles::font(TextRole::tag, QFont::Normal)).height())) + 2;
    return h + 12;
}

void TypeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen width, 1 for the selected border and 0.5 for the plain one, so the
    // whole stroke falls inside the widget.
    const QRectF r =
        QRectF(rect()).adjusted(selected_ ? 1 : 0.5, selected_ ? 1 : 0.5, selected_ ? -1 : -0.5, selected_ ? -1 : -0.5);
    p.setPen(QPen(QColor(selected_ ? AppColors::primary : AppColors::border), selected_ ? 2 : 1));
    p.setBrush(QColor(selected_ ? AppColors::tint : AppColors::card));
    p.drawRoundedRect(r, 18, 18);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal startX = rtl ? width() - 12 - 42 : 12;
    const QRectF square(startX, 12, 42, 42);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(AppColors::page));
    p.drawRoundedRect(square, 12, 12);
    const QRectF inner = square.adjusted(7, 7, -7, -7);
    if (!image_.isNull())
        p.drawImage(inner, image_);
    else
        AppIcons::deviceMobile.paint(p, inner, 24, QColor(AppColors::primary), layoutDirection());

    const qreal textW = width() - 24;
    QFont labelFont = AppTextStyles::font(TextRole::smallTitle);
    const QFontMetricsF lm(labelFont);
    p.setFont(labelFont);
    p.setPen(QColor(AppColors::ink));
    qreal y = 12 + 42 + 8;
    // Two lines at most, the second cut with an ellipsis.
    QTextLayout layout(label_, labelFont);
    // The layout only finds where the label breaks; the text itself is drawn further down by
    // paintDataText().
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textW);
        // The second line takes all the remaining text, not just what fits, so that there is
        // something to cut when the label would need three lines.
        lines.append(label_.mid(line.textStart(), i == 1 ? -1 : line.textLength()).trimmed());
    }
    layout.endLayout();
    // The store type is the shop's data: each line in the label's own direction ("Cars &" stays
    // in order), at the screen's start.
    const Qt::LayoutDirection own = textDirection(label_, layoutDirection());
    for (int i = 0; i < lines.size(); ++i) {
        paintDataText(p, QRectF(12, y, textW, lm.height()), lines.at(i), layoutDirection(), Qt::AlignLeading, own);
        y += lm.height();
    }
    if (!devices_.isEmpty()) {
        const QFont df = AppTextStyles::font(TextRole::tag, QFont::Normal);
        p.setFont(df);
        p.setPen(QColor(AppColors::muted));
        const QFontMetricsF dm(df);
        paintDataText(p, QRectF(12, y + 2, textW, dm.height()), devices_, layoutDirection());
    }
    if (selected_) {
        const QRectF mark(rtl ? 8 : width() - 8 - 22, 8, 22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::primary));
        p.drawEllipse(mark);
        AppIcons::checkBold.paint(p, mark, 13, QColor(AppColors::lime), layoutDirection());
    }
}

TypeGrid::TypeGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The old cards are deleted at once, so the new list must not contain any of them, and a card must
// not lead here from inside its own event handler. That is why TypeCard defers its tap.
void TypeGrid::setCards(const QList<TypeCard*>& cards)
{
    qDeleteAll(cards_);
    cards_ = cards;
    for (int i = 0; i < cards_.size(); ++i) {
        cards_.at(i)->setParent(this);
        // Changing the parent hides a widget, so each card has to be shown again.
        cards_.at(i)->show();
    }
    // Placed right away because a grid whose size stays the same gets no resize event, which would
    // leave the new cards without a position.
    place_(width(), true);
    updateGeometry();
}

int TypeGrid::heightForWidth(int width) const
{
    return place_(width, false);
}

void TypeGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_(width(), true);
}

void TypeGrid::changeEvent(QEvent* event)
{
    // The cards are placed by hand: a new direction moves them at once, not at the next resize.
    if (event->type() == QEvent::LayoutDirectionChange)
        place_(width(), true);
    QWidget::changeEvent(event);
}

// Serves both measuring and placing, so the reported height fits the real layout; with apply false
// no card is touched. At a width of 440 there are three columns of (440 - 20) / 3 = 140, at x 0,
// 150 and 300, or in reverse order from right to left.
int TypeGrid::place_(int width, bool apply) const
{
    const int n = columnsFor(width);
    const int cardW = std::max(40, (width - (n - 1) * kGap) / n);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (int start = 0; start < cards_.size(); start += n) {
        int rowH = 0;
        // The tallest card sets the height of its row, and the others are stretched to it.
        for (int i = start; i < std::min<int>(start + n, cards_.size()); ++i)
            rowH = std::max(rowH, cards_.at(i)->heightForWidth(cardW));
        if (apply) {
            for (int i = start; i < std::min<int>(start + n, cards_.size()); ++i) {
                const int col = i - start;
                const int x = rtl ? width - (col + 1) * cardW - col * kGap : col * (cardW + kGap);
                cards_.at(i)->setGeometry(x, y, cardW, rowH);
            }
        }
        y += rowH + kGap;
    }
    // Takes off the gap added after the last row. Without cards that would give -10, hence the
    // floor at 0.
    return std::max(0, y - kGap);
}

namespace {

// Ten dots bursting out around the check circle.
class Burst : public QWidget {
public:
    Burst() { setFixedSize(150, 150); }
    void play()
    {
        // With motion off the clock never starts, and paintEvent() then draws the finished check
        // circle without dots.
        if (!Motion::on())
            return;
        clock_.start();
        auto* timer = new QTimer(this);
        timer->setInterval(16);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            update();
            // The last phase, the fading of the dots, ends at 1700 ms, so the final repaint at
            // this point already shows the resting picture.
            if (clock_.elapsed() > 1800)
                timer->deleteLater();
        });
        timer->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // An unstarted clock counts as long past the end, which puts every phase at its final
        // value.
        const qint64 ms = clock_.isValid() ? clock_.elapsed() : 100000;
        const QPointF c = QRectF(rect()).center();
        // The dots grow in from 300 ms, then fade out.
        const qreal grow =
            QEasingCurve(QEasingCurve::OutBack).valueForProgress(std::clamp((ms - 300) / 500.0, 0.0, 1.0));
        // Full until 800 ms, when the dots have finished growing, then down to 0 at 1700 ms; at
        // 1250 ms it is 0.5.
        const qreal fade = 1 - std::clamp((ms - 800) / 900.0, 0.0, 1.0);
        if (clock_.isValid() && fade > 0 && grow > 0) {
            QColor lime = AppColors::lime;
            lime.setAlphaF(fade);
            p.setPen(Qt::NoPen);
            p.setBrush(lime);
            for (int i = 0; i < 10; ++i) {
                const qreal a = qDegreesToRadians(36.0 * i);
                p.drawEllipse(QPointF(c.x() + 62 * std::cos(a), c.y() + 62 * std::sin(a)), 4 * grow, 4 * grow);
            }
        }
        // The circle springs from 0.3 of its size, 28.8 pixels, to the full 96 within 600 ms, and
        // the check mark scales along with it.
        const qreal s =
            0.3 + 0.7 * QEasingCurve(QEasingCurve::OutElastic).valueForProgress(std::clamp(ms / 600.0, 0.0, 1.0));
        const qreal d = 96 * s;
        const QRectF circle(c.x() - d / 2, c.y() - d / 2, d, d);
        ShadowPainter::paint(p, circle, d / 2, AppShadows::glow(AppColors::success));
        QLinearGradient g(circle.topLeft(), circle.bottomRight());
        g.setColorAt(0, QColor(AppColors::lime));
        g.setColorAt(1, QColor(AppColors::success));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(circle);
        AppIcons::checkBold.paint(p, circle, int(46 * s), Qt::white, layoutDirection());
    }

private:
    QElapsedTimer clock_;
};

AppButton* makeStartButton(std::function<void()> onStart)
{
    auto* start = new AppButton(TextKey("reg.start"), std::move(onStart));
    start->setKind(BtnKind::lime);
    start->setIcon(AppIcons::arrowRight);
    start->setIconAfter(true);
    return start;
}

SuccessColumn::Look successLook()
{
    SuccessColumn::Look look;
    look.titleWeight = QFont::ExtraBold;
    look.titleLines = 2;
    look.markGap = 14;
    look.buttonGap = 26;
    return look;
}

} // namespace

// The mark must remain a Burst, since showEvent() casts it back to that type without a check.
RegisterSuccess::RegisterSuccess(std::function<void()> onStart, QWidget* parent)
    : SuccessColumn(new Burst, TextKey("reg.success_title"), TextKey("reg.success_text"),
                    makeStartButton(std::move(onStart)), successLook(), parent)
{}

QWidget* RegisterSuccess::startButton() const
{
    return button();
}

void RegisterSuccess::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the flag keeps the animation from
    // replaying.
    if (played_)
        return;
    played_ = true;
    static_cast<Burst*>(mark())->play();
    QWidget* title = titleLine();
    QWidget* start = button();
    StaggerEffect::play(this, {StaggerItem{title, 200, 400, title->sizeHint().height() * 0.2, 1.0},
                               StaggerItem{textLine(), 300, 400, 0, 1.0},
                               StaggerItem{start, 450, 400, start->sizeHint().height() * 0.3, 1.0}});
}
