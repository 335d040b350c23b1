// The pill that slides in from the top of the window while the service cannot be reached,
// turns green for a moment when it is back, then slides away. It lies over every screen,
// follows its parent's width and never takes a tap.
#pragma once

#include <QWidget>

#include <memory>

class NetStatus;
class Subscription;
class QVariantAnimation;
class KitTween;

class OfflineBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 420;
    static constexpr int kLookMs = 280;
    static constexpr int kShownTop = 8;
    static constexpr int kHiddenTop = -80;

    // Place it as the last child of the window's root view. Without a registered network
    // status it stays empty and takes no space.
    explicit OfflineBanner(QWidget* parent = nullptr);
    ~OfflineBanner() override;

    bool isBound() const { return net_ != nullptr; }
    bool offline() const { return offline_; }
    // Whether it is (or is moving to being) on screen.
    bool showing() const { return showing_; }
    // The pill's top edge now, in this widget.
    qreal pillTop() const { return top_; }
    QRectF pillRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind_();
    void sync_();
    void follow_();
    QSizeF pillSize_() const;

    NetStatus* net_ = nullptr;
    std::unique_ptr<Subscription> onlineSub_;
    std::unique_ptr<Subscription> restoredSub_;
    QVariantAnimation* slide_ = nullptr;
    KitTween* look_ = nullptr;
    bool offline_ = false;
    bool showing_ = false;
    qreal top_ = kHiddenTop;
};
