// "/customers/detail": one customer's file. The argument is the customer id. It shows a
// placeholder until the first answer, the error view when that failed, and then the header card
// (call, WhatsApp, new repair), four figures, what the customer owes (opening the debt account)
// and the repair history; a later failure keeps what is shown. A reload puts the new data into
// the widgets that stand, without their entrance. Editing goes through the customer sheet.
#pragma once

#include "core/state/owned_controller.h"
#include "features/customers/detail/customer_detail_controller.h"
#include "features/customers/widgets/answer_page.h"

#include <QCoro/QCoroTask>

#include <QList>

class AppButton;
class AppCard;
class CircleBtn;
class QVBoxLayout;
class StatTile;
class TextLine;
class TileGrid;

class CustomerDetailPage : public AnswerPage {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1100;
    // Above this width the figures stand four in a row, else two.
    static constexpr int kFourColumnsAbove = 700;

    explicit CustomerDetailPage(qint64 id, QWidget* parent = nullptr);
    ~CustomerDetailPage() override;

    CustomerDetailController* controller() const { return controller_.get(); }

    // Null until the first answer; the new repair button also for a user without "repairs_add".
    CircleBtn* editButton() const { return edit_; }
    AppButton* callButton() const { return call_; }
    AppButton* whatsappButton() const { return whatsapp_; }
    AppButton* newRepairButton() const { return newRepair_; }
    TileGrid* figures() const { return figures_; }
    // Null while the card is not shown.
    AppCard* accountCard() const { return account_; }
    TextLine* owedLine() const { return owed_; }
    // The repair cards shown, in order.
    QList<QWidget*> repairCards() const;

    void callCustomer();
    void messageCustomer();
    QCoro::Task<> newRepair();
    QCoro::Task<> edit();
    QCoro::Task<> openAccount();
    QCoro::Task<> openRepair(qint64 repairId);

protected:
    QWidget* placeholder() override;
    void showAnswer() override;
    void showNoAnswer() override;

private:
    void buildBody_();
    QWidget* buildHeader_();
    QWidget* buildFigures_();
    void fill_();
    void fillAccount_();
    void fillHistory_();

    qint64 id_;
    OwnedController<CustomerDetailController> controller_;
    bool bodyBuilt_ = false;
    CircleBtn* edit_ = nullptr;
    AppButton* call_ = nullptr;
    AppButton* whatsapp_ = nullptr;
    AppButton* newRepair_ = nullptr;
    TextLine* name_ = nullptr;
    TextLine* phone_ = nullptr;
    TextLine* address_ = nullptr;
    TileGrid* figures_ = nullptr;
    QList<StatTile*> tiles_;
    QVBoxLayout* accountSlot_ = nullptr;
    AppCard* account_ = nullptr;
    TextLine* owed_ = nullptr;
    QWidget* historyTitleHost_ = nullptr;
    QVBoxLayout* history_ = nullptr;
};
