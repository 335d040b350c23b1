// The band above the shell while the owner works inside a staff account, with the way back.
#pragma once

#include <QWidget>

class AppButton;

class ActingBar : public QWidget {
    Q_OBJECT
public:
    explicit ActingBar(QWidget* parent = nullptr);
    AppButton* backButton() const { return back_; }
    bool busy() const { return busy_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void backToOwner_();
    AppButton* back_ = nullptr;
    bool busy_ = false;
};
