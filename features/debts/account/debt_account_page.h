// "/debts/account": what one customer owes and the statement. The argument is the customer id.
// A placeholder until the first answer, the error view when that failed; a later failure keeps
// what is shown. The balance card offers the payment sheet and the statement link while
// something is owed; links lead to the customer's file and purchases by permission; the owner
// undoes a payment from its row. A reload puts the new data into the page that stands.
#pragma once

#include "core/state/owned_controller.h"
#include "features/customers/customers.h"
#include "features/debts/account/debt_account_controller.h"

#include <QCoro/QCoroTask>

#include <QList>

class AppButton;
class MoveRow;
class TextButton;
class TextLine;
class QVBoxLayout;

class DebtAccountPage : public AnswerPage {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;

    explicit DebtAccountPage(qint64 clientId, QWidget* parent = nullptr);
    ~DebtAccountPage() override;

    DebtAccountController* controller() const { return controller_.get(); }

    TextLine* owedLine() const { return owed_; }
    // Null while nothing is owed (or without a link, for the statement).
    AppButton* receiveButton() const { return receive_; }
    AppButton* statementButton() const { return statement_; }
    TextButton* fileLink() const { return fileLink_; }
    TextButton* purchasesLink() const { return purchasesLink_; }
    QList<MoveRow*> moves() const;

    QCoro::Task<> receive();
    QCoro::Task<> undo(qint64 ref);

protected:
    QWidget* placeholder() override;
    void showAnswer() override;

private:
    void fill_();
    QWidget* buildBalance_();
    QWidget* buildLinks_();
    QWidget* buildStatement_();

    qint64 clientId_;
    OwnedController<DebtAccountController> controller_;
    QVBoxLayout* column_ = nullptr;
    bool entered_ = false;
    TextLine* owed_ = nullptr;
    AppButton* receive_ = nullptr;
    AppButton* statement_ = nullptr;
    TextButton* fileLink_ = nullptr;
    TextButton* purchasesLink_ = nullptr;
    QWidget* statementCard_ = nullptr;
};
