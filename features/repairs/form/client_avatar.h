// The round initial badge of a client: a lime circle with the first letter of the trimmed name
// in upper case, "?" when it is blank.
#pragma once

#include <QString>
#include <QWidget>

class ClientAvatar : public QWidget {
public:
    ClientAvatar(const QString& name, int size, QWidget* parent = nullptr);
    QString letter() const { return letter_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letter_;
};
