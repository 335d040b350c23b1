// A ranked list of labelled horizontal bars, each grown to its share of the largest value.
// Always laid out left to right.
#pragma once

#include "ui/theme/app_colors.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVariantAnimation;

class BarList : public QWidget {
    Q_OBJECT
public:
    using Item = QPair<QString, double>;

    explicit BarList(QWidget* parent = nullptr);
    ~BarList() override;

    // A bar whose share changes moves from where it stands to the new share.
    void setItems(const QList<Item>& items);
    const QList<Item>& items() const { return items_; }
    // The first bar's colour; later bars turn toward lime.
    void setColor(TvColor color);
    void setFormat(std::function<QString(double)> format);

    // The fill each bar shows now, 0 to 1.
    double shownFraction(int index) const;
    QColor barColor(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Bar {
        double shown = 0;
        double target = 0;
        std::unique_ptr<QVariantAnimation> anim;
    };
    void moveBars_();
    double blockHeight_() const;

    QList<Item> items_;
    std::vector<Bar> bars_;
    TvColor color_ = AppColors::primary;
    std::function<QString(double)> format_;
    bool shown_ = false;
};
