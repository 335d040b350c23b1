// The mark of what the shop already has on the ready-made catalogue page: "You have it" on a
// green pill.
#pragma once

#include <QWidget>

class HaveTag : public QWidget {
    Q_OBJECT
public:
    explicit HaveTag(QWidget* parent = nullptr);

    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
