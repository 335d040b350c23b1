// Small pieces the intake form's steps share: the step title with its muted line, the round
// initial badge of a client, and a column that is emptied and filled again.
#pragma once

#include "core/state/ui_text.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

// The title of a step and an optional muted line under it.
QWidget* stepHeader(const UiText& title, const UiText& sub = {});

// A lime circle with the first letter of the trimmed name in upper case, "?" when it is blank.
class ClientAvatar : public QWidget {
public:
    ClientAvatar(const QString& name, int size, QWidget* parent = nullptr);
    QString letter() const { return letter_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letter_;
};

// A column whose rows are built again from the form's state.
class Rebuilt : public QWidget {
public:
    explicit Rebuilt(QWidget* parent = nullptr);
    QVBoxLayout* rows() const { return rows_; }
    // Deletes the rows.
    void clear();

private:
    QVBoxLayout* rows_;
};
