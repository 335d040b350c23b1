// "/settings/sales": selling on or off for the shop, and the sale receipt (paper, bottom line,
// printing after each sale), saved with the button at the end of the page.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/sales/sales_settings_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QHash>

#include <vector>

class AnswerStack;
class AppButton;
class AppTextField;
class ChoiceChip;
class ToggleSwitch;

class SalesSettingsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    // The papers offered, in order.
    static QStringList papers();

    explicit SalesSettingsPage(QWidget* parent = nullptr);
    ~SalesSettingsPage() override;

    SalesSettingsController* controller() const { return controller_.get(); }

    // Parts, for tests; null until loaded.
    ToggleSwitch* enabledSwitch() const { return enabled_; }
    ToggleSwitch* autoPrintSwitch() const { return autoPrint_; }
    ChoiceChip* paperChip(const QString& paper) const { return chips_.value(paper); }
    AppTextField* footerField() const { return footer_; }
    AppButton* saveButton() const { return save_; }
    bool skeletonShown() const;
    bool errorShown() const;

private:
    void show_();
    QWidget* content_();
    QWidget* switchRow_(const char* name, const char* title, const char* subtitle, ToggleSwitch*& toggle,
                        Obs<bool>& value);
    void sync_();

    OwnedController<SalesSettingsController> controller_;
    AnswerStack* stack_ = nullptr;
    QWidget* host_ = nullptr;
    bool built_ = false;
    ToggleSwitch* enabled_ = nullptr;
    ToggleSwitch* autoPrint_ = nullptr;
    QHash<QString, ChoiceChip*> chips_;
    AppTextField* footer_ = nullptr;
    AppButton* save_ = nullptr;
    std::vector<Subscription> subs_;
};
