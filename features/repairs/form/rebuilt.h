// A column of the intake form whose rows are built again from the form's state.
#pragma once

#include <QWidget>

class QVBoxLayout;

class Rebuilt : public QWidget {
public:
    explicit Rebuilt(QWidget* parent = nullptr);
    QVBoxLayout* rows() const { return rows_; }
    // Deletes the rows.
    void clear();

private:
    QVBoxLayout* rows_;
};
