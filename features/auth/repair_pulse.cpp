#include "features/auth/repair_pulse.h"

#include "ui/kit/layout/glass.h"
#include "ui/kit/paint/shadow_painter.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace {

constexpr QRgb kTicket = 0xFFF7FBF7;
constexpr QRgb kInk = 0xFF12221C;
constexpr QRgb kLine = 0xFFD5DFD8;
constexpr int kHaloRoom = 13;

QColor withAlpha(QColor c, qreal share)
{
    c.setAlphaF(c.alphaF() * share);
    return c;
}

// The blur radius whose Gaussian deviation is 18 (sigma = 0.57735 × radius + 0.5).
constexpr qreal kShadowBlur = (18 - 0.5) / 0.57735;

QRectF ticketIn(const QSizeF& area)
{
    return QRectF(area.width() * 0.19, area.height() * 0.05, area.width() * 0.62, area.height() * 0.9);
}

// The three dots orbiting the ticket at `t`.
std::array<QPointF, 3> dotCentres(const QSizeF& area, qreal t)
{
    std::array<QPointF, 3> out;
    for (int i = 0; i < 3; ++i) {
        const qreal angle = (i / 3.0 + t) * 2 * M_PI;
        out[size_t(i)] = QPointF(area.width() / 2 + std::cos(angle) * 0.48 * area.width(),
                                 area.height() / 2 + std::sin(angle) * 0.44 * area.height());
    }
    return out;
}

// An antialiased disc this large comes out of Qt's rasteriser in so many spans (one per edge pixel
// of each row) that the raster engine splits its fill over the thread pool, waking threads on
// every frame. Painted in bands of at most 13 whole device pixel rows (two for the halo at ratio 1),
// each fill stays under that; the band edges fall between pixels, so every pixel gets the same
// coverage as from one fill.
void paintDiscInBands(QPainter& p, const QPointF& centre, qreal radius)
{
    constexpr int kMostRows = 13;
    const qreal ratio = p.device()->devicePixelRatioF();
    const QTransform world = p.worldTransform();
    const QRectF shape(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QRectF box = (world * QTransform::fromScale(ratio, ratio)).mapRect(shape);
    const int left = qFloor(box.left()) - 1;
    const int width = qCeil(box.right()) + 1 - left;
    const int top = qFloor(box.top());
    const int rows = qCeil(box.bottom()) - top;
    const int bands = (rows + kMostRows - 1) / kMostRows;
    const int bandRows = (rows + bands - 1) / bands;
    for (int y = top; y < top + rows; y += bandRows) {
        p.save();
        p.resetTransform();
        p.setClipRect(QRectF(left / ratio, y / ratio, width / ratio, bandRows / ratio), Qt::IntersectClip);
        p.setWorldTransform(world);
        p.drawEllipse(centre, radius, radius);
        p.restore();
    }
}

} // namespace

RepairPulse::RepairPulse(qreal size, QWidget* parent) : QWidget(parent), size_(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // It paints every pixel of itself from the kept picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(kFrameMs);
    connect(&ticker_, &QTimer::timeout, this, &RepairPulse::tick_);
    motionSub_ = Motion::allowed().listen([this](bool) { syncMotion_(); });
}

RepairPulse::~RepairPulse()
{
    motionSub_.cancel();
}

QSize RepairPulse::sizeHint() const
{
    // The dots' halos swing past the drawing's sides by up to their radius: room for them, so
    // that no halo is cut off straight at the widget's edge.
    return QSize(qCeil(size_ * 1.25) + 2 * kHaloRoom, qCeil(size_));
}

bool RepairPulse::isRunning() const
{
    return ticker_.isActive();
}

void RepairPulse::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWidget* top = window(); top != watched_) {
        if (watched_)
            watched_->removeEventFilter(this);
        watched_ = top;
        if (top != this)
            top->installEventFilter(this);
    }
    syncMotion_();
}

void RepairPulse::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    syncMotion_();
}

bool RepairPulse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_ && event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(
            this, [this] { syncMotion_(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

bool RepairPulse::seen_() const
{
    return isVisible() && !(window()->windowState() & Qt::WindowMinimized);
}

void RepairPulse::syncMotion_()
{
    // Nobody sees a hidden or minimised drawing: it waits where it stands, and goes on when seen.
    if (!Motion::on() || !seen_()) {
        ticker_.stop();
        return;
    }
    if (ticker_.isActive())
        return;
    fromProgress_ = progress_;
    clock_.start();
    ticker_.start();
}

void RepairPulse::tick_()
{
    // The phase comes from the time gone by, not from the number of frames: late frames do not
    // slow the motion down.
    const qreal next = std::fmod(fromProgress_ + qreal(clock_.elapsed()) / kPeriodMs, 1.0);
    if (next == progress_)
        return;
    // Only where the scan line and the dots were and are now: the rest stands still.
    const QRegion before = movingRegion_(progress_);
    progress_ = next;
    update(before | movingRegion_(progress_));
}

QPointF RepairPulse::offset_() const
{
    return QPointF((width() - size_ * 1.25) / 2, (height() - size_) / 2);
}

QRegion RepairPulse::movingRegion_(qreal t) const
{
    const QSizeF area(size_ * 1.25, size_);
    const QRectF ticket = ticketIn(area);
    const QPointF at = offset_();
    const qreal y = ticket.top() + ticket.height() * scanShare(t);
    // A pixel around each shape for antialiasing.
    QRegion out(
        QRectF(ticket.left(), y - 26, ticket.width(), 27.5).translated(at).adjusted(-1, -1, 1, 1).toAlignedRect());
    for (const QPointF& c : dotCentres(area, t))
        out += QRectF(c.x() - 12, c.y() - 12, 24, 24).translated(at).adjusted(-1, -1, 1, 1).toAlignedRect();
    return out;
}

qreal RepairPulse::scanShare(qreal t)
{
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    const qreal v = t < 0.5 ? 2 * t : 2 - 2 * t;
    return curve.valueForProgress(v);
}

RepairPulse::StillKey RepairPulse::currentKey_() const
{
    StillKey key;
    // Walked from the top down, the window's coordinates of each come from its parent's.
    QList<const QWidget*> up;
    for (const QWidget* w = this; w; w = w->isWindow() ? nullptr : w->parentWidget())
        up.prepend(w);
    QPoint at;
    for (const QWidget* w : up) {
        if (!w->isWindow())
            at += w->pos();
        key.chain.append(QRect(at, w->size()));
    }
    key.ratio = devicePixelRatioF();
    key.dark = ThemeService::isDark();
    key.direction = layoutDirection();
    key.ready = AppColors::status(QStringLiteral("ready")).argb();
    return key;
}

QImage RepairPulse::takeStill_() const
{
    QImage picture = paintedBehind(this, rect(), QImage::Format_RGB32);
    QPainter s(&picture);
    s.setRenderHint(QPainter::Antialiasing);
    s.translate(offset_());
    paintStill_(s, QSizeF(size_ * 1.25, size_));
    s.end();
    return picture;
}

void RepairPulse::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // An opaque widget that moves may have its old pixels copied along; what lies under it at the
    // new place is another picture.
    update();
}

void RepairPulse::paintEvent(QPaintEvent* event)
{
    if (StillKey key = currentKey_(); still_.isNull() || key != stillKey_) {
        still_ = takeStill_();
        stillKey_ = std::move(key);
        // The parts not asked for now show the old picture: they are painted again at once.
        if (!(QRegion(rect()) - event->region()).isEmpty())
            update();
    }
    QPainter p(this);
    const qreal ratio = still_.devicePixelRatio();
    // Rectangle by rectangle: a few small copies, not one over the bounds of them all.
    for (const QRect& r : event->region())
        p.drawImage(QPointF(r.topLeft()), still_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(offset_());
    paintMoving_(p, QSizeF(size_ * 1.25, size_), progress_);
}

void RepairPulse::paintPulse(QPainter& p, const QSizeF& area, qreal t)
{
    paintStill_(p, area);
    paintMoving_(p, area, t);
}

// Everything but the scan line and the dots: the same on every frame.
void RepairPulse::paintStill_(QPainter& p, const QSizeF& area)
{
    const QRectF ticket = ticketIn(area);

    p.save();
    p.setPen(Qt::NoPen);
    ShadowPainter::paint(p, ticket, 20, {BoxShadow{QColor(0, 0, 0, 89), QPointF(0, 10), kShadowBlur, 0}});
    p.setBrush(QColor::fromRgba(kTicket));
    p.drawRoundedRect(ticket, 20, 20);

    const qreal L = ticket.left() + 18;
    const qreal D = ticket.width() - 36;
    p.setBrush(QColor::fromRgba(kInk));
    p.drawRoundedRect(QRectF(L, ticket.top() + 22, 0.55 * D, 9), 4, 4);

    p.setBrush(QColor::fromRgba(kLine));
    const qreal widths[] = {1.0, 0.8, 0.6};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(L, ticket.top() + 44 + 13 * i, widths[i] * D, 6), 3, 3);

    // The code: solid corner blocks, the rest from a generator seeded the same on every paint.
    const qreal G = 0.52 * D;
    const qreal pitch = G / 9;
    const qreal cell = pitch * 0.92;
    const QPointF origin(ticket.center().x() - G / 2, ticket.top() + 89);
    QRandomGenerator random(4);
    p.setBrush(QColor::fromRgba(kInk));
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            const bool inCorner = (col <= 2 && row <= 2) || (col >= 6 && row <= 2) || (col <= 2 && row >= 6);
            bool draw;
            if (inCorner)
                draw = !((col == 1 || col == 7) && (row == 1 || row == 7));
            else
                draw = random.bounded(2) == 0;
            if (draw)
                p.drawRect(QRectF(origin.x() + col * pitch, origin.y() + row * pitch, cell, cell));
        }
    }

    // The status pill of a ready repair.
    const QColor ready = AppColors::status(QStringLiteral("ready"));
    const qreal pillTop = origin.y() + G + 14;
    p.setBrush(withAlpha(ready, 0.15));
    p.drawRoundedRect(QRectF(ticket.center().x() - 34, pillTop, 68, 16), 8, 8);
    p.setBrush(ready);
    p.drawEllipse(QPointF(ticket.center().x() - 22, pillTop + 8), 3.5, 3.5);
    p.restore();
}

void RepairPulse::paintMoving_(QPainter& p, const QSizeF& area, qreal t)
{
    const QRectF ticket = ticketIn(area);

    p.save();
    p.setPen(Qt::NoPen);
    // The scan line, clipped to the ticket.
    const QColor lime = AppColors::lime;
    const qreal y = ticket.top() + ticket.height() * scanShare(t);
    QPainterPath clip;
    clip.addRoundedRect(ticket, 20, 20);
    p.save();
    p.setClipPath(clip);
    QLinearGradient band(0, y - 26, 0, y);
    band.setColorAt(0, withAlpha(lime, 0));
    band.setColorAt(1, withAlpha(lime, 0.35));
    p.setBrush(band);
    p.drawRect(QRectF(ticket.left(), y - 26, ticket.width(), 26));
    p.setBrush(lime);
    p.drawRect(QRectF(ticket.left(), y - 1.5, ticket.width(), 3));
    p.restore();

    for (const QPointF& c : dotCentres(area, t)) {
        p.setBrush(withAlpha(lime, 0.9));
        p.drawEllipse(c, 4, 4);
        p.setBrush(withAlpha(lime, 0.12));
        paintDiscInBands(p, c, 12);
    }
    p.restore();
}
