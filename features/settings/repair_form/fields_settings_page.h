// "/settings/fields": which optional inputs the repair form shows and which optional statuses
// are offered, as the service lists them: one card of switch rows per group (the first without a
// heading), and a Save bar at the bottom that is enabled while a switch has moved.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/repair_form/fields_settings_controller.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QHash>

class AnswerStack;
class AppButton;
class IconLabel;
class TextLine;
class ToggleSwitch;

class FieldsSettingsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;
    static constexpr int kSectionGap = 18;

    // A row's icon: a status's own for "st_" keys, else the field's, the car for keys the
    // application does not know.
    static TvIcon iconOf(const QString& key);
    // Its colour: the status's or the primary colour while on, the faint colour while off.
    static TvColor iconColorOf(const QString& key, bool on);

    explicit FieldsSettingsPage(QWidget* parent = nullptr);
    ~FieldsSettingsPage() override;

    FieldsSettingsController* controller() const { return controller_.get(); }

    // What the page shows, for its checks.
    bool skeletonShown() const;
    bool errorShown() const;
    // The headings shown, in order.
    QStringList headings() const;
    // The rows' keys, card by card.
    QList<QStringList> sections() const;
    ToggleSwitch* rowSwitch(const QString& key) const;
    IconLabel* rowIcon(const QString& key) const;
    TextLine* rowTitle(const QString& key) const;
    // Null until the switches have loaded.
    AppButton* saveButton() const { return save_; }

private:
    struct Row {
        ToggleSwitch* toggle = nullptr;
        IconLabel* icon = nullptr;
        TextLine* title = nullptr;
    };

    void show_();
    QWidget* sections_(const FieldSettings& settings);
    void relabel_(const FieldSettings& settings);
    QWidget* row_(const FieldSettings& settings, const QString& key, int index);
    QWidget* saveBar_();
    void sync_();

    OwnedController<FieldsSettingsController> controller_;
    AnswerStack* stack_ = nullptr;
    QWidget* content_ = nullptr;
    bool built_ = false;
    QList<TextLine*> headings_;
    QList<QStringList> sectionKeys_;
    QHash<QString, Row> rows_;
    AppButton* save_ = nullptr;
    Subscription settingsSub_;
    Subscription errorSub_;
    Subscription dirtySub_;
    Subscription savingSub_;
};
