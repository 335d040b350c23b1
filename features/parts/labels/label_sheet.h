// The barcode label sheet: the paper, the lines a label shows and how many labels each part gets,
// then print or share. The choices scroll when the window is short; print, share and close stay
// in sight under them. It closes only on "common.close" (or a dismiss), never after printing.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/parts/labels/label_sheet_controller.h"

#include <QList>
#include <QWidget>

class AppButton;
class ChoiceChip;
class LabelCopiesRow;
class QScrollArea;
class TextButton;

class LabelSheet : public QWidget {
    Q_OBJECT
public:
    // The most of the window the sheet takes before its choices scroll.
    static constexpr qreal kMaxHeight = 0.9;

    LabelSheet(const QList<Json>& parts, const Json& labelSettings, QWidget* parent = nullptr);
    ~LabelSheet() override;

    LabelSheetController* controller() const { return controller_.get(); }

    // In the table's order.
    const QList<ChoiceChip*>& paperChips() const { return papers_; }
    // Shop name, price, SKU.
    const QList<ChoiceChip*>& lineChips() const { return lines_; }
    TextButton* matchStockButton() const { return matchStock_; }
    const QList<LabelCopiesRow*>& rows() const { return rows_; }
    AppButton* printButton() const { return print_; }
    AppButton* shareButton() const { return share_; }
    TextButton* closeButton() const { return close_; }
    QScrollArea* scrollArea() const { return scroll_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    QWidget* title_();
    QWidget* paperSection_();
    QWidget* lineSection_();
    QWidget* copiesSection_();
    QWidget* actions_();

    void showOptions_();
    void showCopies_();

    OwnedController<LabelSheetController> controller_;
    QWidget* body_ = nullptr;
    QWidget* footer_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QList<ChoiceChip*> papers_;
    QList<ChoiceChip*> lines_;
    TextButton* matchStock_ = nullptr;
    QList<LabelCopiesRow*> rows_;
    AppButton* print_ = nullptr;
    AppButton* share_ = nullptr;
    TextButton* close_ = nullptr;
    Subscription optionsSub_;
    Subscription copiesSub_;
    Subscription busySub_;
};
