// The first-load placeholder of lists: a column of shimmering placeholder cards.
#pragma once

#include <QWidget>

class Shimmer;

class SkeletonList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    // `count` cards, each at least `height` high.
    SkeletonList(int count, int height, QWidget* parent = nullptr);

    int count() const { return count_; }
    int cardHeight() const { return height_; }
    Shimmer* shimmer() const { return shimmer_; }

    QSize sizeHint() const override;

private:
    int count_;
    int height_;
    Shimmer* shimmer_;
};
