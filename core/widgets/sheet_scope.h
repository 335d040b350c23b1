// The marker over the shell's content navigator: a page below it knows it sits in the shell.
// It carries no data and never makes the views below it rebuild.
#pragma once

#include <QWidget>

class SheetScope : public QWidget
{
    Q_OBJECT
public:
    explicit SheetScope(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    // Whether a SheetScope encloses `context`.
    static bool of(const QWidget* context);

private:
    QWidget* child_ = nullptr;
};
