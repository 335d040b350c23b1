// The suggestions panel of the repair form's problem step: the common faults of the picked device
// kind, brand and model as chips, the closer fits tinted, each opening the fault's sheet. The user
// can hide it, and the choice holds for every later ticket. It never changes the form.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/guide/guide_suggest_controller.h"

#include <QList>
#include <QWidget>

#include <optional>

class Pressable;
class QVBoxLayout;
class TextButton;

class GuideSuggest : public QWidget {
    Q_OBJECT
public:
    GuideSuggest(int device, std::optional<int> brand, std::optional<int> model, QWidget* parent = nullptr);
    ~GuideSuggest() override;

    GuideSuggestController* controller() const { return controller_.get(); }

    // The form rebuilt the panel with its current picks.
    void setPicks(int device, std::optional<int> brand, std::optional<int> model);

    // What the panel shows, for its checks: the offer to show it again, the chips, the hide button.
    TextButton* showButton() const;
    QList<Pressable*> chips() const;
    QWidget* hideButton() const;

private:
    void show_();

    OwnedController<GuideSuggestController> controller_;
    QVBoxLayout* layout_ = nullptr;
    Subscription itemsSub_;
    Subscription hiddenSub_;
};
