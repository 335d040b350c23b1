// "/settings/permissions": which sections cashiers and technicians may open. Placeholders until
// the answer (or the error view with its retry), then a card with a switch per key and role in the
// role's colour, the card of the repairs technicians see while the service offers that choice, and
// a save bar that is enabled only while something was changed.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/team/permissions/permissions_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QHash>
#include <QString>

#include <vector>

class AppButton;
class QStackedLayout;
class QVBoxLayout;
class ScopeTile;
class ToggleSwitch;

class PermissionsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kSkeletonCount = 7;
    static constexpr int kSkeletonHeight = 56;
    static constexpr int kMaxWidth = 820;
    static constexpr int kRoleCell = 86;

    explicit PermissionsPage(QWidget* parent = nullptr);
    ~PermissionsPage() override;

    PermissionsController* controller() const { return controller_.get(); }

    bool skeletonShown() const;
    bool errorShown() const;
    bool matrixShown() const;
    // The switch of `role` on the row of `key`; null when there is none.
    ToggleSwitch* toggle(const QString& role, const QString& key) const;
    QWidget* scopeCard() const { return scopeCard_; }
    ScopeTile* scopeTile(const QString& value) const { return tiles_.value(value); }
    // Null until the answer has come.
    AppButton* saveButton() const { return save_; }

private:
    void show_();
    QWidget* buildContent_();
    QWidget* buildMatrix_();
    QWidget* buildRow_(const QString& key);
    QWidget* buildScope_();
    QWidget* buildSaveBar_();
    void refreshScope_();
    void refreshSave_();

    OwnedController<PermissionsController> controller_;
    QStackedLayout* stack_ = nullptr;
    QWidget* skeleton_ = nullptr;
    QWidget* errorHost_ = nullptr;
    QVBoxLayout* errorLayout_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* scopeCard_ = nullptr;
    QHash<QString, ToggleSwitch*> toggles_;
    QHash<QString, ScopeTile*> tiles_;
    AppButton* save_ = nullptr;
    std::vector<Subscription> subs_;
};
