// "/settings/presets": the shop's fixed-price faults. A card to add one (its name and its cost in
// the store's currency) above the list, each with its cost and a bin that deletes it at once.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/repair_form/presets_settings_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>
#include <QSet>

class AnswerStack;
class AppButton;
class AppTextField;
class QVBoxLayout;
class TextLine;

class PresetsSettingsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    explicit PresetsSettingsPage(QWidget* parent = nullptr);
    ~PresetsSettingsPage() override;

    PresetsSettingsController* controller() const { return controller_.get(); }

    // Sends the typed fault with the cost read from the typed text.
    void add();

    // What the page shows, for its checks.
    bool skeletonShown() const;
    bool errorShown() const;
    bool emptyShown() const;
    AppTextField* titleField() const { return title_; }
    AppTextField* costField() const { return cost_; }
    AppButton* addButton() const { return add_; }
    // The items' rows in order, and the cost each shows.
    QList<QWidget*> rows() const { return rows_; }
    QStringList costs() const;

private:
    void show_();
    QWidget* addCard_();
    QWidget* row_(const FaultPreset& preset);

    OwnedController<PresetsSettingsController> controller_;
    AnswerStack* stack_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    AppTextField* title_ = nullptr;
    AppTextField* cost_ = nullptr;
    AppButton* add_ = nullptr;
    QWidget* empty_ = nullptr;
    QList<QWidget*> rows_;
    QList<TextLine*> costLines_;
    // The faults on show, so that a reload brings only new ones in with the entrance.
    QSet<QString> shownIds_;
    Subscription presetsSub_;
    Subscription errorSub_;
    Subscription busySub_;
};
