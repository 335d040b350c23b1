// "/settings/lists": the fault types and accessories the repair form offers, on two tabs with
// their counts. Whoever may change them (the service says) has an add row and a delete mark on
// each chip; everyone else reads them with a note saying who may.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/repair_form/lists_settings_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>
#include <QSet>

class AnswerStack;
class AppButton;
class AppTextField;
class FlowLayout;
class PillTabsBase;
class QVBoxLayout;
class TextLine;

template <class T>
class PillTabs;

class ListsSettingsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;
    static constexpr int kFadeMs = 280;
    static constexpr int kChipStepMs = 20;
    static constexpr int kChipMs = 200;
    static constexpr qreal kChipScaleFrom = 0.85;

    explicit ListsSettingsPage(QWidget* parent = nullptr);
    ~ListsSettingsPage() override;

    ListsSettingsController* controller() const { return controller_.get(); }

    // What the page shows, for its checks.
    bool skeletonShown() const;
    bool errorShown() const;
    PillTabsBase* tabs() const;
    // Shown only while the lists may be changed.
    AppTextField* input() const { return input_; }
    AppButton* addButton() const { return add_; }
    QWidget* editRow() const { return editRow_; }
    TextLine* adminNote() const { return adminNote_; }
    // The chips of the list on show, in order.
    QList<QWidget*> chips() const;
    bool emptyShown() const;

private:
    void show_();
    void showItems_();
    QWidget* chip_(const ListItem& item, bool canEdit);

    OwnedController<ListsSettingsController> controller_;
    AnswerStack* stack_ = nullptr;
    QWidget* content_ = nullptr;
    PillTabs<QString>* tabs_ = nullptr;
    QWidget* editRow_ = nullptr;
    AppTextField* input_ = nullptr;
    AppButton* add_ = nullptr;
    QWidget* items_ = nullptr;
    QVBoxLayout* itemsLayout_ = nullptr;
    QWidget* chipsHost_ = nullptr;
    QWidget* empty_ = nullptr;
    TextLine* adminNote_ = nullptr;
    // What the items showed last: the tab, whether it was empty, the items' ids.
    QString shownList_;
    bool shownEmpty_ = false;
    QSet<QString> shownIds_;
    Subscription listsSub_;
    Subscription errorSub_;
    Subscription listSub_;
    Subscription busySub_;
};
