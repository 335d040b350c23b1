// A widget that holds one child filling it (inside optional padding); a new child replaces and
// deletes the old one.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class SingleChildHost : public QWidget {
    Q_OBJECT
public:
    explicit SingleChildHost(QWidget* child = nullptr, QMargins padding = {}, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

private:
    QPointer<QWidget> child_;
};
