// The bars around the intake form's steps: the draft bar over the stepper while the form was
// filled from a draft, and the bottom bar with Back or Cancel and Next or Save.
#pragma once

#include "ui/kit/layout/tinted_box.h"

#include <QWidget>

#include <functional>

class AppButton;
class TextButton;

// "We restored what you typed earlier" with "Start over".
class DraftBar : public TintedBox {
    Q_OBJECT
public:
    explicit DraftBar(std::function<void()> onDiscard, QWidget* parent = nullptr);

    TextButton* discardButton() const { return discard_; }

private:
    TextButton* discard_;
};

// A top border along the page's bottom, its row centred and no wider than 760 px: a ghost
// button at the start, the primary one filling the rest.
class FormBottomBar : public QWidget {
    Q_OBJECT
public:
    explicit FormBottomBar(QWidget* parent = nullptr);

    AppButton* left() const { return left_; }
    AppButton* right() const { return right_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppButton* left_;
    AppButton* right_;
};
