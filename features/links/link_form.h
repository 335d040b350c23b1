// The sheet that adds or edits one link: its address, name, section (the seven categories as
// chips), note and whether it is pinned. Closes with true once the service has taken the link.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/links/link_form_controller.h"

#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class ChoiceChip;
class TextLine;
class ToggleSwitch;

class LinkForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 20;

    explicit LinkForm(std::optional<LinkItem> link, QWidget* parent = nullptr);
    ~LinkForm() override;

    LinkFormController* controller() const { return controller_.get(); }

    // Parts, for the sheet's checks.
    TextLine* heading() const { return heading_; }
    AppTextField* urlField() const { return url_; }
    AppTextField* titleField() const { return title_; }
    AppTextField* noteField() const { return note_; }
    QList<ChoiceChip*> chips() const { return chips_; }
    ToggleSwitch* pinSwitch() const { return pin_; }
    AppButton* saveButton() const { return save_; }

    // Runs the save as the button does; the sheet closes when it went through.
    QCoro::Task<> submit();

private:
    void showCat_();

    OwnedController<LinkFormController> controller_;
    TextLine* heading_ = nullptr;
    AppTextField* url_ = nullptr;
    AppTextField* title_ = nullptr;
    AppTextField* note_ = nullptr;
    QList<ChoiceChip*> chips_;
    ToggleSwitch* pin_ = nullptr;
    AppButton* save_ = nullptr;
    Subscription busySub_;
    Subscription missingSub_;
    Subscription catSub_;
};

// True when the link was saved.
QCoro::Task<bool> showLinkForm(std::optional<LinkItem> link);
