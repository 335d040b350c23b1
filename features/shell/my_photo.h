// The signed-in user's own photo on the More page, with a camera badge: a tap has its controller
// pick a new image and upload it; the badge spins while that runs and further taps do nothing.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/shell/my_photo_controller.h"

#include <QString>
#include <QWidget>

class BusySpinner;
class UserAvatar;

class MyPhoto : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 52;
    static constexpr int kBadge = 20;

    MyPhoto(const QString& name, const QString& url, QWidget* parent = nullptr);
    ~MyPhoto() override;

    // Shows another name or photo address (the profile changed); the busy flag stays.
    void setUser(const QString& name, const QString& url);
    MyPhotoController* controller() const { return controller_.get(); }
    bool busy() const { return controller_->busy.get(); }
    UserAvatar* avatar() const { return avatar_; }

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void busyChanged(bool busy);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tap_();
    void showBusy_(bool busy);
    void place_();

    OwnedController<MyPhotoController> controller_;
    QString name_;
    QString url_;
    UserAvatar* avatar_ = nullptr;
    QWidget* badge_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    Subscription busySub_;
};
