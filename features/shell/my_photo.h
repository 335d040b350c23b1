// The signed-in user's own photo on the More page, with a camera badge: a tap picks a new
// image and uploads it; the badge spins while that runs and further taps do nothing.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BusySpinner;
class UserAvatar;

class MyPhoto : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 52;
    static constexpr int kBadge = 20;

    MyPhoto(const QString& name, const QString& url, QWidget* parent = nullptr);

    // Shows another name or photo address (the profile changed); the busy flag stays.
    void setUser(const QString& name, const QString& url);
    bool busy() const { return busy_; }
    UserAvatar* avatar() const { return avatar_; }

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void busyChanged(bool busy);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Started by a tap; the task keeps only a guarded pointer to this view across its waits.
    static QCoro::Task<> change_(QPointer<MyPhoto> self);
    void tap_();
    void setBusy_(bool busy);
    void place_();

    QString name_;
    QString url_;
    UserAvatar* avatar_ = nullptr;
    QWidget* badge_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    bool busy_ = false;
};
