/*
 * Switches a page body between three stacked widgets: placeholder rows, a host for the error view,
 * and the content. Without an answer the error decides between the first two; with one the content
 * shows whatever the error says. A caller can have the content filled through `show`, or fill it
 * itself and call `showWaiting` and `showContent`.
 */
#include "features/settings/repair_form/answer_stack.h"

#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/layout/clear_layout.h"

#include <QStackedLayout>
#include <QVBoxLayout>

AnswerStack::AnswerStack(int skeletons, int skeletonHeight, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content)
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    skeleton_ = new SkeletonList(skeletons, skeletonHeight);
    stack_->addWidget(skeleton_);
    errorHost_ = new QWidget;
    errorLayout_ = new QVBoxLayout(errorHost_);
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorHost_);
    stack_->addWidget(content_);
}

void AnswerStack::showWaiting(const std::exception_ptr& error, std::function<void()> retry)
{
    if (!error) {
        stack_->setCurrentWidget(skeleton_);
        return;
    }
    // Each failure gets a new view with its own retry, so the previous one has to go first or they
    // would pile up in the host.
    clearLayout(errorLayout_);
    errorLayout_->addWidget(new ErrorView(error, std::move(retry)));
    stack_->setCurrentWidget(errorHost_);
}

void AnswerStack::showContent()
{
    stack_->setCurrentWidget(content_);
}

bool AnswerStack::show(bool answered, const std::exception_ptr& error, std::function<void()> retry,
                       const std::function<QWidget*()>& build)
{
    if (!answered) {
        showWaiting(error, std::move(retry));
        return false;
    }
    if (!built_) {
        // Marked before `build` runs, so a nested call from inside it does not build again.
        built_ = true;
        if (!content_->layout())
            (new QVBoxLayout(content_))->setContentsMargins(0, 0, 0, 0);
        content_->layout()->addWidget(build());
    }
    showContent();
    return true;
}

bool AnswerStack::skeletonShown() const
{
    return stack_->currentWidget() == skeleton_;
}

bool AnswerStack::errorShown() const
{
    return stack_->currentWidget() == errorHost_;
}
