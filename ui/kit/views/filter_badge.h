// The count of filters in force on a filter button's top end corner: a lime disc that pops in
// when the first filter comes; nothing at 0. It takes no input, so taps reach the button under it.
#pragma once

#include <QVariantAnimation>
#include <QWidget>

class FilterBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 18;
    static constexpr int kPopMs = 300;

    // Hidden until a count above 0 is set.
    explicit FilterBadge(QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }
    qreal scale() const { return scale_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int count_ = 0;
    qreal scale_ = 0;
    QVariantAnimation pop_;
};
