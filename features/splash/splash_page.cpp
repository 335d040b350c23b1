/*
 * Draws the start screen and starts the landing logic from its constructor. One animation counts
 * milliseconds from 0 to 1600, and `setTime_` hands each value to the mark, the word and the
 * progress bar, which turn it into scale, opacity or offset and repaint. The bar's sweep runs on
 * its own endless animation instead. With motion off the three parts get the end time once, so
 * they stand in their final state. The landing runs beside all this and may outlive the page.
 */
#include "features/splash/splash_page.h"

#include "core/utils/detached.h"
#include "features/splash/splash_landing.h"
#include "ui/kit/layout/aurora_background.h"
#include "ui/kit/views/app_logo.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// The entrance, in milliseconds from the page's creation.
constexpr int kMarkGrowMs = 700;
constexpr int kMarkFadeMs = 400;
constexpr int kShimmerMs = 1200;
constexpr int kWordStartMs = 250;
constexpr int kWordMs = 500;
constexpr int kProgressStartMs = 500;
constexpr int kProgressFadeMs = 300;
// 400 + 1200 = 1600 ms: the shimmer starts when the mark is opaque, and this end also covers the
// word (750 ms) and the bar's fade (800 ms). A part timed to end later would never reach its final
// state.
constexpr int kEntranceEndMs = kMarkFadeMs + kShimmerMs;
constexpr int kSweepMs = 1500;

// Progress of one part, held to 0..1: for the word at 500 ms it is (500 - 250) / 500 = 0.5. The
// cast keeps the division from truncating; `length` must not be 0.
qreal phase(int now, int start, int length)
{
    return std::clamp(qreal(now - start) / length, 0.0, 1.0);
}

} // namespace

// The mark, growing and fading in, then swept once by a lime shimmer over its own pixels.
class SplashMark : public QWidget {
public:
    explicit SplashMark(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(SplashPage::kMarkSize, SplashPage::kMarkSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setTime(int ms)
    {
        // OutBack overshoots, so the scale rises from 0.6 past 1 for a moment and settles at 1 at
        // 700 ms.
        scale_ = 0.6 + 0.4 * QEasingCurve(QEasingCurve::OutBack).valueForProgress(phase(ms, 0, kMarkGrowMs));
        opacity_ = phase(ms, 0, kMarkFadeMs);
        // -1 means that no shimmer is painted. The end is exclusive, so the final state has none.
        shimmer_ = ms < kMarkFadeMs || ms >= kEntranceEndMs ? -1.0 : phase(ms, kMarkFadeMs, kShimmerMs);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        // The mark itself never changes: drawn once per size and pixel ratio, not once per frame.
        if (logo_.isNull() || logo_.devicePixelRatio() != ratio || logo_.size() != size() * ratio) {
            logo_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            logo_.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels; those the logo leaves uncovered must be
            // transparent for the shimmer's masking to work.
            logo_.fill(Qt::transparent);
            AppLogo logo(SplashPage::kMarkSize, false, true, Qt::white);
            logo.resize(size());
            logo.render(&logo_, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        QImage image = logo_; // shared until the shimmer paints over its copy
        if (shimmer_ >= 0) {
            QPainter band(&image);
            // SourceAtop keeps the alpha already in the image, so the band colours the logo's
            // pixels and leaves the transparent ones empty.
            band.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            const qreal w = width();
            // For a width of 84 the band's centre runs from -84 to 168, passing 42 at half time.
            // Its half width is 28, so it starts and ends wholly outside the mark.
            const qreal x = -w + 3 * w * shimmer_;
            QLinearGradient g(QPointF(x - w / 3, 0), QPointF(x + w / 3, 0));
            QColor lime = AppColors::lime;
            lime.setAlphaF(0.5);
            QColor clear = lime;
            clear.setAlphaF(0);
            g.setColorAt(0, clear);
            g.setColorAt(0.5, lime);
            g.setColorAt(1, clear);
            band.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), g);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity_);
        // Moves the origin to the centre for the scaling and back, so the mark grows from its
        // middle.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale_, scale_);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.drawImage(QPointF(0, 0), image);
    }

private:
    qreal scale_ = 1;
    qreal opacity_ = 1;
    qreal shimmer_ = -1;
    QImage logo_;
};

// The word mark, rising into place from 40 % of its height below while it fades in.
class SplashWord : public QWidget {
public:
    explicit SplashWord(QWidget* parent) : QWidget(parent)
    {
        logo_ = new AppLogo(SplashPage::kMarkSize, true, false, Qt::white, SplashPage::kWordSize, this);
        setFixedSize(logo_->sizeHint());
        logo_->resize(logo_->sizeHint());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setTime(int ms)
    {
        const qreal p = phase(ms, kWordStartMs, kWordMs);
        opacity_ = p;
        // At 500 ms the eased value is 0.875, leaving 0.4 * 0.125 = 5 % of the height; from 750 ms
        // the offset is 0.
        offset_ = 0.4 * height() * (1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(p));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        logo_->render(&painter, QPoint(0, qRound(offset_)), QRegion(), QWidget::DrawChildren);
    }

private:
    AppLogo* logo_;
    qreal opacity_ = 1;
    qreal offset_ = 0;
};

// An endless progress bar: a lime segment running across a faint track.
class SplashProgress : public QWidget {
public:
    explicit SplashProgress(QWidget* parent) : QWidget(parent), sweep_(this)
    {
        setFixedSize(SplashPage::kProgressWidth, SplashPage::kProgressHeight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        sweep_.setStartValue(0.0);
        sweep_.setEndValue(1.0);
        sweep_.setDuration(kSweepMs);
        sweep_.setLoopCount(-1);
        QObject::connect(&sweep_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void setTime(int ms)
    {
        opacity_ = ms < kProgressStartMs ? 0.0 : phase(ms, kProgressStartMs, kProgressFadeMs);
        update();
    }

protected:
    // The endless sweep runs only between show and hide, so a hidden bar costs no ticks.
    void showEvent(QShowEvent*) override { sweep_.start(); }
    void hideEvent(QHideEvent*) override { sweep_.stop(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        painter.setClipPath(clip);
        painter.fillRect(rect(), QColor::fromRgba(SplashPage::kProgressTrack));
        const qreal t = sweep_.currentValue().toReal();
        const qreal w = width();
        const qreal segment = 0.4 * w;
        // The segment enters and leaves completely: with a width of 120 its 48 pixels run from -48
        // to 120, so the jump back to the start is not visible.
        const qreal x = -segment + (w + segment) * t;
        const QColor lime = AppColors::lime;
        painter.fillRect(QRectF(x, 0, segment, height()), lime);
    }

private:
    QVariantAnimation sweep_;
    qreal opacity_ = 1;
};

SplashPage::SplashPage(QWidget* parent) : QWidget(parent)
{
    // Started before the widgets are built, so building them counts towards the minimum.
    since_.start();
    setObjectName(QStringLiteral("splashPage"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, AppColors::dark);
    setPalette(p);

    auto* column = new QWidget;
    column->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    mark_ = new SplashMark(column);
    layout->addWidget(mark_, 0, Qt::AlignHCenter);
    layout->addSpacing(kMarkGap);
    word_ = new SplashWord(column);
    layout->addWidget(word_, 0, Qt::AlignHCenter);
    layout->addSpacing(kProgressGap);
    progress_ = new SplashProgress(column);
    layout->addWidget(progress_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AuroraBackground(column, 1.0, this));

    if (Motion::on()) {
        entrance_ = new QVariantAnimation(this);
        entrance_->setStartValue(0);
        entrance_->setEndValue(kEntranceEndMs);
        // The duration equals the value range, so the linear animation's value is the elapsed time
        // in milliseconds.
        entrance_->setDuration(kEntranceEndMs);
        connect(entrance_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setTime_(v.toInt()); });
        // Sets the first frame before the first tick, because the parts' fields start fully
        // opaque.
        setTime_(0);
        entrance_->start();
    } else {
        setTime_(kEntranceEndMs);
    }

    // The page can be deleted while the landing waits. The guarded pointer then makes the answer
    // false, as hiding the page does.
    QPointer<SplashPage> self(this);
    detached(SplashLanding::run(since_, [self] { return self && !self->isHidden(); }));
}

SplashPage::~SplashPage() = default;

int SplashPage::entranceAt() const
{
    return time_;
}

void SplashPage::setTime_(int ms)
{
    time_ = ms;
    mark_->setTime(ms);
    word_->setTime(ms);
    progress_->setTime(ms);
}
