// The counter: the code box (a scanner that types and sends Enter reads code after code), the
// filter pills, the catalogue grid, and the cart beside it on a wide window or as a bar under it
// on a narrow one. F2 puts the cursor into the code box and F9 opens the checkout while the focus
// is anywhere in the page. The state is the account's `PosController`, so the cart and the
// filters outlive the page.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QWidget>

#include <vector>

#include <qcoro/qcorotask.h>

class AppTextField;
class CartBar;
class CartPanel;
class EmptyView;
class PageScaffold;
class PagedListView;
class PillTabsBase;
class PosController;
class QStackedLayout;
class TextLine;

class PosPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 18;
    static constexpr int kNarrowMaxWidth = 900;

    explicit PosPage(QWidget* parent = nullptr);
    ~PosPage() override;

    PosController* controller() const { return controller_; }
    bool isWideLayout() const { return wide_; }
    AppTextField* codeField() const { return code_; }
    PillTabsBase* pills() const { return pills_; }
    PagedListView* grid() const { return grid_; }
    CartPanel* cartPanel() const { return panel_; }
    CartBar* cartBar() const { return bar_; }
    // The empty view shown now: no products at all, or none for the search.
    QWidget* shownEmpty() const;

    // The dialog for an item not in the catalogue.
    static QCoro::Task<> freeItem(PosController* controller);
    // The checkout, then the sale-done sheet; F9, the panel's button and the bar.
    void openCheckout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCatalogue_();
    QWidget* buildCode_();
    void buildPills_();
    QWidget* buildEmpty_();
    void refreshPills_();
    void refreshEmpty_();
    void refreshBar_();
    void applyWidth_();
    void onPill_(int index);
    void onCard_(const Json& row, int part);

    PosController* controller_;
    PageScaffold* scaffold_ = nullptr;
    QWidget* catalogue_ = nullptr;
    AppTextField* code_ = nullptr;
    PillTabsBase* pills_ = nullptr;
    QStringList pillKeys_;
    PagedListView* grid_ = nullptr;
    QStackedLayout* emptyStack_ = nullptr;
    EmptyView* noProducts_ = nullptr;
    EmptyView* noResults_ = nullptr;
    TextLine* enterHint_ = nullptr;
    CartPanel* panel_ = nullptr;
    CartBar* bar_ = nullptr;
    bool wide_ = false;
    bool checkingOut_ = false;
    bool shownOnce_ = false;
    std::vector<Subscription> subs_;
};
