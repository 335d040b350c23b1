// Screen-lock patterns on screen. The grid is never mirrored: dot 0 is the top-left dot in
// right-to-left layouts too, as the customer drew it on the device.
#pragma once

#include <QString>
#include <QWidget>

// The read-only drawing of a stored pattern (the repair's "pattern" text).
class PatternView : public QWidget {
public:
    explicit PatternView(const QString& value, int size, QWidget* parent = nullptr);

    QString value() const { return value_; }
    void setValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString value_;
};
