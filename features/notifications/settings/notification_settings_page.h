// "/settings/notifications": this computer's notification switch, its delivery status and a test;
// the types the user receives; and, for those allowed, the shop-wide rule of each type with its
// receivers. The save bar shows while there are edits; the device switch is never an edit.
#pragma once

#include "core/state/obs_notifier.h"

#include <QWidget>

#include <vector>

class AppButton;
class NotificationSettingsController;
class PageScaffold;
class QGraphicsOpacityEffect;
class QVariantAnimation;
class QVBoxLayout;

class NotificationSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 280;
    static constexpr int kMaxWidth = 820;

    explicit NotificationSettingsPage(QWidget* parent = nullptr);
    ~NotificationSettingsPage() override;

    NotificationSettingsController& controller() const { return *controller_; }
    QWidget* saveBar() const { return saveBar_; }
    AppButton* saveButton() const { return save_; }
    QWidget* content() const { return content_; }

private:
    QWidget* buildSaveBar_();
    void rebuild_();
    void addDeviceSection_(QVBoxLayout* column);
    void addMineSection_(QVBoxLayout* column);
    void addStoreSection_(QVBoxLayout* column);
    void showSaveBar_(bool shown);

    NotificationSettingsController* controller_;
    PageScaffold* scaffold_;
    QWidget* content_;
    QVBoxLayout* column_;
    QWidget* saveBar_;
    AppButton* save_;
    QGraphicsOpacityEffect* fade_;
    QVariantAnimation* fadeAnim_;
    bool rebuildQueued_ = false;
    std::vector<Subscription> subs_;
};
