// A grey placeholder shape (surface token) for content still loading.
#pragma once

#include <QWidget>

#include <optional>

class SkeletonBox : public QWidget {
    Q_OBJECT
public:
    // Without a width the box is as wide as its parent allows.
    SkeletonBox(std::optional<int> width, int height, qreal radius, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> width_;
    int height_;
    qreal radius_;
};
