// "/settings/templates": the shop's WhatsApp message templates as cards, each with its text;
// a card opens its form, Add a new one, and the bin deletes one after a question.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/repair_form/templates_settings_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>
#include <QSet>

#include <qcoro/qcorotask.h>

class AnswerStack;
class AppButton;
class QVBoxLayout;

class TemplatesSettingsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 820;
    static constexpr int kCardGap = 10;

    explicit TemplatesSettingsPage(QWidget* parent = nullptr);
    ~TemplatesSettingsPage() override;

    TemplatesSettingsController* controller() const { return controller_.get(); }

    // The form of `tmpl` (none: a new one); the list is read again when it closes after a save.
    QCoro::Task<> openForm(std::optional<MessageTemplate> tmpl);
    // Asks first; deletes only when confirmed.
    QCoro::Task<> askDelete(MessageTemplate tmpl);

    // What the page shows, for its checks.
    bool skeletonShown() const;
    bool errorShown() const;
    bool emptyShown() const;
    // Shown once the templates have loaded.
    AppButton* addButton() const { return add_; }
    // The cards in order.
    QList<QWidget*> cards() const { return cards_; }

private:
    void show_();
    QWidget* card_(const MessageTemplate& tmpl);

    OwnedController<TemplatesSettingsController> controller_;
    AnswerStack* stack_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* empty_ = nullptr;
    AppButton* add_ = nullptr;
    QList<QWidget*> cards_;
    // The templates on show, so that a reload brings only new ones in with the entrance.
    QSet<QString> shownIds_;
    Subscription dataSub_;
    Subscription errorSub_;
};
