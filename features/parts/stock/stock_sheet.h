// The stock sheet of one part: take units out ("use") or put them in ("restock"), the count within
// its bounds, the stock it leaves, for those who may buy stock how a restock was bought and at what
// cost, an optional note, and Confirm. Closes with true once the
// movement is saved.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/parts/stock/stock_sheet_controller.h"

#include <QString>
#include <QWidget>

#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class BuyFields;
class AppTextField;
class CircleBtn;
class QPropertyAnimation;
class ScaleEffect;
class TextLine;

class StockSheet : public QWidget {
    Q_OBJECT
public:
    // The sheet fades in; a new count grows into place.
    static constexpr int kFadeMs = 200;
    static constexpr int kCountMs = 160;

    StockSheet(const Json& part, const QString& mode, QWidget* parent = nullptr);
    ~StockSheet() override;

    StockSheetController* controller() const { return controller_.get(); }
    CircleBtn* minusButton() const { return minus_; }
    CircleBtn* plusButton() const { return plus_; }
    TextLine* countLine() const { return count_; }
    TextLine* afterLine() const { return after_; }
    AppTextField* noteField() const { return note_; }
    AppButton* confirmButton() const { return confirm_; }
    // The purchase choice and its cost; null unless the sheet offers to book the restock.
    BuyFields* buyFields() const { return buy_; }
    AppTextField* costField() const { return cost_; }

    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* stepper_();
    QWidget* purchase_();
    void showCount_();
    void popCount_();

    OwnedController<StockSheetController> controller_;
    CircleBtn* minus_ = nullptr;
    CircleBtn* plus_ = nullptr;
    TextLine* count_ = nullptr;
    TextLine* after_ = nullptr;
    AppTextField* note_ = nullptr;
    AppButton* confirm_ = nullptr;
    BuyFields* buy_ = nullptr;
    AppTextField* cost_ = nullptr;
    Obs<QString> costText_;
    std::vector<Subscription> subs_;
    ScaleEffect* countScale_ = nullptr;
    QPropertyAnimation* countAnim_ = nullptr;
    bool faded_ = false;
};

// Opens the stock sheet; true once a movement was saved, false when it was dismissed.
QCoro::Task<bool> showStockSheet(Json part, QString mode);
