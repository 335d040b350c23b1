// The device form's photo area: a 16:9 box showing the photo picked on this computer, else the
// device's stored photo, else an add-photo prompt. While the picked photo uploads a dark layer
// with a spinner covers it. A tap anywhere picks a photo.
#pragma once

#include "ui/kit/buttons/pressable.h"

#include <QImage>
#include <QString>

class BusySpinner;

class FormPhoto : public Pressable {
    Q_OBJECT
public:
    explicit FormPhoto(QWidget* parent = nullptr);

    // The stored photo at `url`, through the shared image cache.
    void load(const QString& url);
    void showPicked(const QImage& image);
    // Back to the photo shown before the pick.
    void dropPicked();
    void setBusy(bool busy);

    bool hasPicked() const { return !picked_.isNull(); }
    const QImage& shown() const { return picked_.isNull() ? stored_ : picked_; }
    bool isBusy() const { return busy_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return QSize(640, 360); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage stored_;
    QImage picked_;
    bool busy_ = false;
    BusySpinner* spinner_;
};
