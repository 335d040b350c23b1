/*
 * Switches the page's body between placeholder, error view and answer. follow() subscribes to the
 * controller and draws the present state at once; later changes come back through show_(), where
 * an answer held outranks an error.
 */
#include "features/customers/widgets/answer_page.h"

#include "ui/kit/feedback/error_view.h"

AnswerPage::AnswerPage(const UiText& title, int maxWidth, QWidget* parent) : PageScaffold(title, nullptr, parent)
{
    setScroll(true);
    setMaxWidth(maxWidth);
}

AnswerPage::~AnswerPage()
{
    // Both listeners call into this page, so they are ended before its members go.
    dataSub_.cancel();
    errorSub_.cancel();
}

void AnswerPage::follow(AnswerController* controller)
{
    controller_ = controller;
    setOnRefresh([controller]() -> QCoro::Task<void> { co_await controller->load(); });
    dataSub_ = controller->data.listen([this](const Json&) { show_(); });
    errorSub_ = controller->error.listen([this](const auto&) {
        // A failed reload keeps what is shown; only a page without an answer shows the error.
        if (!controller_->hasData())
            show_();
    });
    show_();
}

bool AnswerPage::placeholderShown() const
{
    // The null test matters: without it a page with no body would match a placeholder that is not
    // there.
    return placeholder_ && body() == placeholder_;
}

bool AnswerPage::errorShown() const
{
    return qobject_cast<ErrorView*>(body()) != nullptr;
}

void AnswerPage::show_()
{
    if (controller_->hasData()) {
        placeholder_ = nullptr;
        showAnswer();
        return;
    }
    showNoAnswer();
    if (const auto& error = controller_->error.get()) {
        placeholder_ = nullptr;
        setBody(new ErrorView(*error, [c = controller_] { c->load(); }));
    } else if (!placeholderShown()) {
        // A placeholder already in place is kept and not built anew.
        placeholder_ = placeholder();
        setBody(placeholder_);
    }
}
