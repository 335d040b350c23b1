// The bar under a form page: the card colour with a hairline along its top, holding the full
// width Save button ("Save", the bold check mark) no wider than the page's body.
#pragma once

#include <QWidget>

class AppButton;

class SaveBar : public QWidget {
    Q_OBJECT
public:
    SaveBar(int maxWidth, QWidget* parent = nullptr);

    AppButton* button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppButton* button_;
};
