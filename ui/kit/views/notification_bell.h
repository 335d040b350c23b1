// The bell of the shell header: a glass round button that rings while something is unread,
// with a red count badge over its top end corner that pops each time the count changes.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>

template <class T>
class Obs;
class CircleBtn;
class Subscription;
class QVariantAnimation;

// "7" up to 99, then "99+"; empty when there is nothing to show.
QString bellBadgeText(int count);

class NotificationBell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBadgeHeight = 19;
    static constexpr int kBadgeOutside = 3;
    static constexpr int kPopMs = 260;

    // Follows the registered push service's unread count (none registered: no badge).
    explicit NotificationBell(bool glass = true, int size = 38, QWidget* parent = nullptr);
    // Follows `unread`, which must outlive the bell.
    NotificationBell(const Obs<int>& unread, bool glass, int size, QWidget* parent = nullptr);
    ~NotificationBell() override;

    // What a tap does (the page that holds the bell knows where it leads); none by default.
    void setOnTap(std::function<void()> onTap);

    int count() const { return count_; }
    CircleBtn* button() const { return button_; }
    // The badge, a sibling above the bell so that it may stand outside it; hidden at 0.
    QWidget* badge() const;
    // The badge's scale now (0.6 to 1 while it pops).
    qreal badgeScale() const { return scale_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NotificationBell(std::nullptr_t, bool glass, int size, QWidget* parent);
    void follow_(const Obs<int>* unread);
    void setCount_(int count);
    void placeBadge_();
    void adoptBadge_();

    CircleBtn* button_ = nullptr;
    QPointer<QWidget> badge_;
    std::unique_ptr<Subscription> sub_;
    QVariantAnimation* pop_ = nullptr;
    std::function<void()> onTap_;
    int size_;
    int count_ = 0;
    qreal scale_ = 1.0;
};
