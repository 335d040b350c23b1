// The frame of a page that shows one answer of the service (`AnswerController`): scrolling,
// pulled to refresh, a placeholder until the first answer, the error view with a retry when that
// failed, and the page's own content once an answer is held; a failed reload keeps the content.
#pragma once

#include "core/data/answer_controller.h"
#include "core/state/obs_notifier.h"
#include "ui/kit/layout/page_scaffold.h"

class AnswerPage : public PageScaffold {
    Q_OBJECT
public:
    ~AnswerPage() override;

    bool placeholderShown() const;
    bool errorShown() const;

protected:
    AnswerPage(const UiText& title, int maxWidth, QWidget* parent = nullptr);

    // Starts following `controller`, which outlives the subscriptions; call once, at the end of
    // the page's constructor.
    void follow(AnswerController* controller);
    // The placeholder while the first answer is awaited.
    virtual QWidget* placeholder() = 0;
    // Shows the answer held; runs for every new one.
    virtual void showAnswer() = 0;
    // Runs while no answer is held, before the placeholder or the error view is shown.
    virtual void showNoAnswer() {}

private:
    void show_();

    AnswerController* controller_ = nullptr;
    QWidget* placeholder_ = nullptr;
    Subscription dataSub_;
    Subscription errorSub_;
};
