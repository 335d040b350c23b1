// One fault of the guide, whole, in a bottom sheet: where it belongs, its difficulty and time,
// summary, symptoms, causes, warning, repair steps, parts and tips with the service's own
// headings, a link to its public page, and the shop's note, which admins and cashiers may add
// and change. Sections without content are left out with their headings.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/guide/fault_note_controller.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class TextButton;
class TextLine;

// Opens the sheet of fault `id` and completes when it closes.
QCoro::Task<> showGuideFault(int id);

class FaultSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadingHeight = 260;
    static constexpr int kSide = 20;
    static constexpr int kEnd = 30;

    explicit FaultSheet(int id, QWidget* parent = nullptr);
    ~FaultSheet() override;

    FaultNoteController* controller() const { return controller_.get(); }

    // What the sheet shows, for its checks.
    bool loadingShown() const;
    bool errorShown() const;
    // The facts' texts, the section headings in order, and the public-page button (null without).
    QStringList facts() const;
    QStringList headings() const;
    TextButton* publicButton() const;
    // The note card's button ("Add" or "Edit"), null when there is none; the shown note texts.
    TextButton* noteButton() const { return noteButton_; }
    QStringList noteTexts() const;
    AppButton* saveButton() const { return save_; }
    QWidget* noteForm() const { return form_; }
    AppTextField* priceField() const { return priceField_; }
    AppTextField* minutesField() const { return minutesField_; }
    AppTextField* noteField() const { return noteField_; }

private:
    void show_();
    QWidget* content_();
    QWidget* noteCard_();
    void showNote_();
    void retranslate_();

    OwnedController<FaultNoteController> controller_;
    QStackedLayout* stack_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* errorHost_ = nullptr;
    QVBoxLayout* errorLayout_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TextButton* noteButton_ = nullptr;
    QWidget* noteView_ = nullptr;
    QVBoxLayout* noteViewLayout_ = nullptr;
    QWidget* form_ = nullptr;
    AppTextField* priceField_ = nullptr;
    AppTextField* minutesField_ = nullptr;
    AppTextField* noteField_ = nullptr;
    AppButton* save_ = nullptr;
    TextLine* currency_ = nullptr;
    Subscription editingSub_;
    Subscription savingSub_;
    Subscription faultSub_;
};
