/*
 * Shows one message card at a time at the top of the root navigator. Toast::show_ drops the
 * previous card at once, creates a new one, starts the hide timer and plays the entrance; the
 * timer, a tap or drag on the card, or a cleared notice leads to Toast::hide, which plays the exit
 * and then removes the card. A single value from 0 to 1 drives position, shadow and opacity in
 * both directions, so an exit can start mid-entrance. A static object registered at load passes
 * the controllers' notices on to the same functions.
 */
#include "ui/kit/feedback/toast.h"

#include "core/state/notices.h"

#include "core/api/api_exception.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/theme_service.h"

#include <QDebug>
#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include "ui/theme/motion.h"

#include <cmath>

namespace {

constexpr int kPad = 14;
constexpr int kBox = 34;
constexpr int kBoxRadius = 10;
constexpr int kIconPx = 19;
constexpr int kGap = 12;
constexpr TextRole kTextRole = TextRole::message;
constexpr qreal kLineHeight = 1.35;
constexpr int kMaxLines = 4;
constexpr qreal kRise = 0.6;

QFont textFont()
{
    return AppTextStyles::font(kTextRole);
}

QList<BoxShadow> toastShadow()
{
    if (ThemeService::isDark())
        return {BoxShadow{QColor(0, 0, 0, 110), QPointF(0, 10), 26, 0}};
    return {BoxShadow{QColor::fromRgba(0x1F102820), QPointF(0, 10), 26, 0}};
}

// The three slots of the one toast.
QPointer<ToastView>& entry()
{
    // A QPointer turns null by itself when the root deletes the card along with its other
    // children.
    static QPointer<ToastView> e;
    return e;
}

QTimer& hideTimer()
{
    // Made on first use, since a QTimer built during static initialisation would come before the
    // application object.
    static QTimer* t = [] {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer); // a coarse timer may cut the time by up to 5 %
        timer->setInterval(Toast::kShowMs);
        QObject::connect(timer, &QTimer::timeout, [] { Toast::hide(); });
        return timer;
    }();
    return *t;
}

} // namespace

class ToastShadow : public ShadowCaster {
public:
    ToastShadow(QWidget* card) : ShadowCaster(card, &toastShadow, ToastView::kRadius) {}
};

ToastView::ToastView(const QString& text, TvColor color, TvIcon icon, QWidget* parent)
    : QWidget(parent), text_(text), color_(color), icon_(icon)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
    anim_ = new QVariantAnimation(this);
    anim_->setEasingCurve(QEasingCurve::Linear);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setValue_(v.toReal()); });
    // The signal also comes at the end of an entrance, so leaving_ is checked. The callback is
    // moved out and cleared before the call, so it runs once at most.
    connect(anim_, &QAbstractAnimation::finished, this, [this] {
        if (leaving_ && done_) {
            auto done = std::move(done_);
            done_ = {};
            done();
        }
    });
    // The card places itself, so it needs the parent's resize events to stay centred.
    if (parent)
        parent->installEventFilter(this);
    shadow_ = new ToastShadow(this);
    shadow_->setStrength(0);
}

ToastView::~ToastView() = default;

QStringList ToastView::lines_(int textWidth) const
{
    return wrapTextLines(text_, textFont(), textWidth, kMaxLines);
}

int ToastView::heightForWidth(int width) const
{
    // Has to match the text width in paintEvent, or the lines painted would differ from those
    // measured here. A card 400 px wide leaves 400 - 28 - 34 - 12 = 326.
    const int textWidth = width - 2 * kPad - kBox - kGap;
    const qreal textH = lines_(textWidth).size() * AppTextStyles::size(kTextRole) * kLineHeight;
    // The icon box sets the least height: 34 + 28 = 62 for text no taller than 34.
    return int(std::ceil(std::max<qreal>(kBox, textH))) + 2 * kPad;
}

QSize ToastView::sizeHint() const
{
    return QSize(kMaxWidth, heightForWidth(kMaxWidth));
}

QRect ToastView::restGeometry_() const
{
    const int pw = parentWidget() ? parentWidget()->width() : kMaxWidth + 2 * kSideBand;
    const int w = std::max(0, std::min(pw - 2 * kSideBand, kMaxWidth));
    return QRect((pw - w) / 2, kTop, w, heightForWidth(w));
}

void ToastView::place()
{
    const QRect rest = restGeometry_();
    const QEasingCurve curve(leaving_ ? QEasingCurve::InCubic : QEasingCurve::OutBack);
    const qreal shown = curve.valueForProgress(value_);
    // At 0 a card 62 px high sits 37 px above its rest place. OutBack passes 1 on the way in,
    // which makes dy positive for a moment and lets the card dip below that place.
    const int dy = int(std::round(-kRise * rest.height() * (1.0 - shown)));
    setGeometry(rest.translated(0, dy));
}

void ToastView::setValue_(qreal v)
{
    value_ = v;
    shadow_->setStrength(v);
    place();
    update();
}

void ToastView::enter()
{
    leaving_ = false;
    anim_->stop();
    if (!Motion::on()) {
        setValue_(1.0);
        return;
    }
    anim_->setStartValue(value_);
    anim_->setEndValue(1.0);
    // The time shrinks with the distance left, which keeps the pace even: from 0.25 the entrance
    // takes three quarters of kForwardMs.
    anim_->setDuration(std::max(1, int(kForwardMs * (1.0 - value_))));
    anim_->start();
}

// Runs the callback once the card has faded out: after the animation, or before this call returns
// when motion is off or nothing had appeared yet. A second call while leaving replaces the earlier
// callback.
void ToastView::leave(std::function<void()> done)
{
    anim_->stop();
    leaving_ = true;
    done_ = std::move(done);
    if (!Motion::on() || value_ <= 0.0) {
        setValue_(0.0);
        auto d = std::move(done_);
        done_ = {};
        if (d)
            d();
        return;
    }
    // The exit runs from the point the entrance had reached.
    anim_->setStartValue(value_);
    anim_->setEndValue(0.0);
    anim_->setDuration(std::max(1, int(kReverseMs * value_)));
    anim_->start();
}

bool ToastView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ToastView::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    // Global position, since the card may still be sliding under a resting pointer and a local one
    // would change with it.
    pressY_ = event->globalPosition().y();
    dragged_ = false;
    event->accept();
}

void ToastView::mouseMoveEvent(QMouseEvent* event)
{
    // Once past the slop it stays a drag, even if the pointer comes back; the release then closes
    // the card wherever it happens.
    if (pressed_ && std::abs(event->globalPosition().y() - pressY_) >= kDragSlop)
        dragged_ = true;
    event->accept();
}

void ToastView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    pressed_ = false;
    event->accept();
    // A tap on the card, or the end of a vertical drag on it.
    if (dragged_ || rect().contains(event->position().toPoint()))
        Q_EMIT closeRequested();
}

void ToastView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(std::clamp(value_, 0.0, 1.0));
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(AppColors::border.color(), 1.0));
    p.setBrush(AppColors::card.color());
    p.drawRoundedRect(card, kRadius, kRadius);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int textWidth = width() - 2 * kPad - kBox - kGap;
    const QStringList lines = lines_(textWidth);
    const qreal lineStep = AppTextStyles::size(kTextRole) * kLineHeight;
    const qreal textH = lines.size() * lineStep;
    const qreal contentH = std::max<qreal>(kBox, textH);
    // The box and the text are each centred in the taller of the two: next to 80 px of text the
    // box starts at 14 + (80 - 34) / 2 = 37.
    const qreal top = kPad + (contentH - kBox) / 2.0;
    const QRectF box(rtl ? width() - kPad - kBox : kPad, top, kBox, kBox);
    p.setPen(Qt::NoPen);
    p.setBrush(color_.withOpacity(0.12));
    p.drawRoundedRect(box, kBoxRadius, kBoxRadius);
    icon_.paint(p, box, kIconPx, color_.color(), layoutDirection());

    const QFont font = textFont();
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(AppColors::ink.color());
    const qreal textX = rtl ? kPad : kPad + kBox + kGap;
    qreal y = kPad + (contentH - textH) / 2.0;
    for (const QString& line : lines) {
        const QRectF r(textX, y + (lineStep - fm.height()) / 2.0, textWidth, fm.height());
        // AlignAbsolute stops Qt from swapping left and right again for right-to-left text, as the
        // side is already chosen here.
        QTextOption option((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
        option.setTextDirection(layoutDirection());
        option.setWrapMode(QTextOption::NoWrap);
        p.drawText(r, line, option);
        y += lineStep;
    }
}

void Toast::error(const ApiException& error)
{
    show_(ApiException::errorText(error.code()), AppColors::danger, kErrorIcon);
}

void Toast::error(const std::exception& error)
{
    show_(ApiException::messageOf(error), AppColors::danger, kErrorIcon);
}

void Toast::error(const QString& text)
{
    show_(text, AppColors::danger, kErrorIcon);
}

void Toast::success(const QString& text)
{
    show_(text, AppColors::success, kSuccessIcon);
}

void Toast::info(const QString& text)
{
    show_(text, AppColors::primary, kInfoIcon);
}

ToastView* Toast::current()
{
    return entry();
}

int Toast::remainingMs()
{
    return hideTimer().isActive() ? hideTimer().remainingTime() : -1;
}

void Toast::show_(const QString& text, TvColor color, TvIcon icon)
{
    Navigator* root = Navigator::root();
    // With no root to hold a card the text goes to the debug log only, and the timer and the
    // current entry stay as they are.
    if (!root) {
        qDebug().noquote() << QStringLiteral("[TOAST] ") + text;
        return;
    }
    // A failure to build the card is logged and does not reach the caller, who may be handling an
    // error already.
    try {
        remove_();
        auto* view = new ToastView(text, color, icon, root);
        view->setLayoutDirection(root->layoutDirection());
        QObject::connect(view, &ToastView::closeRequested, [] { Toast::hide(); });
        entry() = view;
        // Placed before it is shown, so that it does not appear at a default position first.
        view->place();
        view->show();
        view->raise();
        hideTimer().start();
        view->enter();
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("[TOAST] failed: %1 (%2)").arg(QString::fromUtf8(e.what()), text);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[TOAST] failed: unknown error (%1)").arg(text);
    }
}

void Toast::hide()
{
    hideTimer().stop();
    QPointer<ToastView> leaving = entry();
    if (!leaving)
        return;
    leaving->leave([leaving] {
        // A toast shown while this one was leaving stays.
        if (entry() == leaving)
            remove_();
    });
}

void Toast::remove_()
{
    hideTimer().stop();
    if (ToastView* view = entry()) {
        view->hide();
        // Deletion waits for the event loop because this can run inside the card's own leave() or
        // a signal it sends, whose code still needs the object.
        view->deleteLater();
    }
    entry() = nullptr;
}

namespace {

// The ui floor shows the controllers' notices as toasts, from the moment it is loaded.
class ToastNotices : public Notices::Target {
public:
    void show(Notices::Kind kind, const QString& text) override
    {
        switch (kind) {
        case Notices::Kind::Error:
            Toast::error(text);
            break;
        case Notices::Kind::Success:
            Toast::success(text);
            break;
        case Notices::Kind::Info:
            Toast::info(text);
            break;
        }
    }
    void clear() override { Toast::hide(); }
};

ToastNotices toastNotices;
// The comma expression installs the target and yields true, which turns the call into a static
// initialiser. toastNotices stands above it and so is constructed first.
[[maybe_unused]] const bool kToastNoticesInstalled = (Notices::install(&toastNotices), true);

} // namespace
