// "/trading": the devices the shop bought for resale, searched and split into available and
// sold, as a grid of cards. A card opens the device; "Buy device" records a new one and opens it.
#pragma once

#include "core/state/obs_notifier.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

template <class T>
class PillTabs;
class AppButton;
class KitTween;
class PageScaffold;
class PagedListView;
class PagedSearch;
class QGraphicsOpacityEffect;
class QStackedLayout;
class QVBoxLayout;
class TradingController;

class TradingPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellMaxWidth = 240;
    static constexpr qreal kCellRatio = 0.72;
    static constexpr int kSkeletonHeight = 120;
    static constexpr qreal kSearchingOpacity = 0.4;
    static constexpr int kDimMs = 160;

    explicit TradingPage(QWidget* parent = nullptr);
    ~TradingPage() override;

    TradingController& controller() const { return *controller_; }
    PageScaffold* scaffold() const { return scaffold_; }
    PagedSearch* search() const { return search_; }
    PillTabs<QString>* tabs() const { return tabs_; }
    PagedListView* list() const { return list_; }
    // Shown only to roles that may buy devices.
    AppButton* buyButton() const { return buy_; }
    // The tabs' opacity as it is drawn now (40 % during a search).
    qreal tabsOpacity() const;
    QWidget* currentEmpty() const;

    // What "Buy device" does: the form, then on a new id the list again and the device.
    void buy();

private:
    void buildActions_();
    PagedSearch* buildSearch_(QWidget* body);
    QWidget* buildTabs_(QWidget* body);
    void buildList_(QVBoxLayout* column, QWidget* body);
    void followController_();
    void open_(qint64 id);

    TradingController* controller_;
    PageScaffold* scaffold_ = nullptr;
    PagedSearch* search_ = nullptr;
    PillTabs<QString>* tabs_ = nullptr;
    QGraphicsOpacityEffect* tabsFade_ = nullptr;
    KitTween* dim_ = nullptr;
    PagedListView* list_ = nullptr;
    AppButton* buy_ = nullptr;
    QWidget* emptyHost_ = nullptr;
    QStackedLayout* emptyStack_ = nullptr;
    QWidget* noResults_ = nullptr;
    QWidget* noDevices_ = nullptr;
    std::vector<Subscription> subs_;
};
