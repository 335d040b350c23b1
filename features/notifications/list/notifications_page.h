// "/notifications": the account's notifications under their day headings, filtered by tab. A
// tap marks one read and opens what it names; a swipe either way, or the Delete key on the
// current row, deletes it; the header marks everything read, and its menu leads to the
// notification settings or clears the list after asking.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QString>
#include <QWidget>

#include <vector>

template <class T>
class PillTabs;
class CircleBtn;
class NotificationsController;
class PageScaffold;
class PagedListView;
class QMenu;
class QStackedLayout;
class QVariantAnimation;

class NotificationsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSkeletonHeight = 84;

    explicit NotificationsPage(QWidget* parent = nullptr);
    ~NotificationsPage() override;

    NotificationsController& controller() const { return *controller_; }
    PageScaffold* scaffold() const { return scaffold_; }
    PillTabs<QString>* tabs() const { return tabs_; }
    PagedListView* list() const { return list_; }
    CircleBtn* markAllButton() const { return markAll_; }
    CircleBtn* menuButton() const { return menuButton_; }
    // The empty view shown now: the caught-up one under "unread", else the first one.
    QWidget* currentEmpty() const;

    // The header menu, as its button opens it; the caller shows it.
    QMenu* buildMenu();
    // Asks, then clears the list when confirmed.
    void askClearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions_();
    QWidget* buildTabs_();
    QWidget* buildEmptyViews_();
    void buildList_();
    void followController_();
    void refreshTabs_();
    void followMotion_();

    NotificationsController* controller_;
    PageScaffold* scaffold_;
    CircleBtn* markAll_ = nullptr;
    CircleBtn* menuButton_ = nullptr;
    PillTabs<QString>* tabs_ = nullptr;
    PagedListView* list_ = nullptr;
    QWidget* emptyHost_ = nullptr;
    QStackedLayout* emptyStack_ = nullptr;
    // The unread dots' fade, while motion is on.
    QVariantAnimation* pulse_ = nullptr;
    std::vector<Subscription> subs_;
};
