// The sheet that adds or edits one message template: its name, its text, and the service's
// placeholders as chips that put their token where the text's caret stands (at the end of a text
// never given a caret). Closes with true once the service has taken the template.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/repair_form/template_form_controller.h"

#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class ChoiceChip;
class TextLine;

class TemplateForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 20;
    static constexpr int kBodyLines = 6;

    TemplateForm(std::optional<MessageTemplate> tmpl, QList<Placeholder> placeholders, QWidget* parent = nullptr);
    ~TemplateForm() override;

    TemplateFormController* controller() const { return controller_.get(); }

    // Puts `token` in the place of the body's selection, or at its caret; the caret follows it.
    void insert(const QString& token);
    // Whether the body has had the keyboard since the sheet opened.
    bool bodyFocusedOnce() const { return focusedOnce_; }

    // Parts, for the sheet's checks.
    TextLine* heading() const { return heading_; }
    AppTextField* titleField() const { return title_; }
    AppTextField* bodyField() const { return body_; }
    QList<ChoiceChip*> chips() const { return chips_; }
    AppButton* saveButton() const { return save_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> submit_();

    OwnedController<TemplateFormController> controller_;
    QWidget* content_ = nullptr;
    QWidget* bar_ = nullptr;
    TextLine* heading_ = nullptr;
    AppTextField* title_ = nullptr;
    AppTextField* body_ = nullptr;
    QList<ChoiceChip*> chips_;
    AppButton* save_ = nullptr;
    bool focusedOnce_ = false;
    Subscription busySub_;
    Subscription requiredSub_;
};

// Opens the form over the window; true when it closed after a save.
QCoro::Task<bool> showTemplateForm(std::optional<MessageTemplate> tmpl, QList<Placeholder> placeholders);
