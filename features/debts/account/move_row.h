// One movement of a customer's statement: a tinted icon by type, the heading, the details, the
// signed amount in the colour of its type, and for the owner the undo of a payment, by its
// button or a long press on the row. A repair opens on a tap; other rows are inert.
#pragma once

#include "features/debts/account/debt_account.h"

#include <QWidget>

#include <functional>

class CircleBtn;
class TextLine;

class MoveRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // A repair row's tap; none leaves it inert.
        std::function<void()> open;
        // A payment's undo; none offers none.
        std::function<void()> undo;
    };

    MoveRow(const AccountMove& move, Actions actions, QWidget* parent = nullptr);

    const AccountMove& move() const { return move_; }
    TextLine* headingLine() const { return heading_; }
    TextLine* detailLine() const { return detail_; }
    TextLine* amountLine() const { return amount_; }
    // Null without an undo.
    CircleBtn* undoButton() const { return undo_; }

private:
    void retranslate_();

    AccountMove move_;
    TextLine* heading_ = nullptr;
    TextLine* detail_ = nullptr;
    TextLine* amount_ = nullptr;
    CircleBtn* undo_ = nullptr;
};
