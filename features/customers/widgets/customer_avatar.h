// A customer's round badge: the first letter of the trimmed name, upper-cased ("?" for a blank
// name), in the fixed dark ink on the lime accent, the letter 0.4 of the diameter.
#pragma once

#include <QString>
#include <QWidget>

class QPainter;
class QRectF;

// The badge inside `circle`, for rows that paint themselves.
void paintCustomerAvatar(QPainter& painter, const QRectF& circle, const QString& initial);

class CustomerAvatar : public QWidget {
    Q_OBJECT
public:
    CustomerAvatar(const QString& name, int size, QWidget* parent = nullptr);

    QString initial() const { return initial_; }
    QSize sizeHint() const override { return QSize(size_, size_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initial_;
    int size_;
};
