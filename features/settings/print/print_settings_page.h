// "/settings/print": the print settings. Tabs for the three layout profiles and the scanner; a
// profile's tab shows its paper (by group, a custom size, the orientation), its layout (six
// sliders, copies, title and footer) and the fields it prints; the scanner's tab what a scanned
// label opens and which scanners are on. One Save sends the whole record, enabled while edited.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/print/print_settings_editor.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QHash>

#include <QPointer>
#include <vector>

#include <memory>

class AnswerStack;
class AppButton;
class AppTextField;
class ChoiceChip;
class CircleBtn;
class QSlider;
class TextLine;
class ToggleSwitch;
template <class T>
class PillTabs;

class PrintSettingsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 820;
    static constexpr int kFadeMs = 280;

    explicit PrintSettingsPage(QWidget* parent = nullptr);
    ~PrintSettingsPage() override;

    PrintSettingsEditor* controller() const { return editor_.get(); }

    // Parts of the shown tab, for tests; null when not shown.
    PillTabs<QString>* tabs() const { return tabs_; }
    ChoiceChip* paperChip(const QString& key) const { return paperChips_.value(key); }
    ChoiceChip* fieldChip(const QString& key) const { return fieldChips_.value(key); }
    ChoiceChip* orientationChip(const QString& value) const { return orientation_.value(value); }
    QSlider* slider(const QString& key) const;
    QString sliderText(const QString& key) const;
    AppTextField* customField(const char* key) const;
    AppTextField* titleField() const { return title_; }
    QString copiesText() const;
    CircleBtn* copiesButton(int by) const { return by < 0 ? minus_ : plus_; }
    QWidget* scanRow(const QString& action) const { return scanRows_.value(action); }
    ToggleSwitch* scanSwitch(const char* key) const;
    AppButton* saveButton() const { return save_; }
    bool skeletonShown() const;
    bool errorShown() const;

private:
    struct SliderView {
        QSlider* slider = nullptr;
        TextLine* value = nullptr;
    };

    void show_();
    void buildTab_(bool fade);
    QWidget* profileTab_();
    QWidget* paperCard_();
    QWidget* layoutCard_();
    QWidget* fieldsCard_();
    QWidget* scanTab_();
    QWidget* sliderRow_(const PrintSlider& slider);
    void syncCustom_();
    void sync_();

    OwnedController<PrintSettingsEditor> editor_;
    AnswerStack* stack_ = nullptr;
    QWidget* host_ = nullptr;
    QWidget* tabHost_ = nullptr;
    QPointer<QWidget> shown_;
    bool built_ = false;
    PillTabs<QString>* tabs_ = nullptr;
    QHash<QString, ChoiceChip*> paperChips_;
    QHash<QString, ChoiceChip*> fieldChips_;
    QHash<QString, ChoiceChip*> orientation_;
    QHash<QString, SliderView> sliders_;
    QPointer<QWidget> customHost_;
    QPointer<QWidget> customRow_;
    QHash<QString, AppTextField*> custom_;
    std::unique_ptr<Obs<QString>> widthText_;
    std::unique_ptr<Obs<QString>> heightText_;
    AppTextField* title_ = nullptr;
    TextLine* copies_ = nullptr;
    CircleBtn* minus_ = nullptr;
    CircleBtn* plus_ = nullptr;
    QHash<QString, QWidget*> scanRows_;
    QHash<QString, ToggleSwitch*> scanSwitches_;
    AppButton* save_ = nullptr;
    std::vector<Subscription> subs_;
};
