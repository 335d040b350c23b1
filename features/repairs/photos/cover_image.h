// A picture scaled to cover its box with rounded corners (the rest cut off), on a plain box of
// the surface colour until there is one. A tap handler makes it pressable.
#pragma once

#include "ui/kit/buttons/pressable.h"

#include <QImage>

class CoverImage : public Pressable {
    Q_OBJECT
public:
    // `aspect` > 0 keeps height = width / aspect; 0 leaves the size to the layout.
    explicit CoverImage(qreal radius, qreal aspect = 0, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // Loads the picture of `url` through the shared image cache.
    void load(const QString& url);

    bool hasHeightForWidth() const override { return aspect_ > 0; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    qreal aspect_;
    QImage image_;
};
