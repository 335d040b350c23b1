/*
 * Turns a failure into an icon, a title and a tint, and hands them with the retry callback to
 * StateView. Both constructors end in specFor, which takes the look from lookFor.
 */
#include "ui/kit/feedback/error_view.h"

#include "core/api/api_exception.h"
#include "core/state/translation.h"

namespace {

StateViewSpec specFor(const std::exception_ptr& error, std::function<void()> onRetry)
{
    const ErrorView::Look look = ErrorView::lookFor(error);
    StateViewSpec spec{look.icon, look.title, std::nullopt, std::nullopt, std::move(onRetry), look.tint};
    // Asks the spec, because onRetry has been moved from by now. Without a callback there is no
    // retry label.
    if (spec.onAction)
        spec.actionLabel = TextKey("common.retry");
    return spec;
}

} // namespace

ErrorView::Look ErrorView::lookFor(const std::exception_ptr& error)
{
    try {
        // Rethrowing a null pointer is undefined, so a null error skips to the generic look below.
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException& e) {
        const TextKey message(ApiException::errorKey(e.code()));
        if (e.isNetwork())
            return Look{message, kNetworkIcon, AppColors::muted};
        return Look{message, kWarningIcon, AppColors::danger};
    } catch (...) {
    }
    // Reached for a null error and for whatever is not an ApiException.
    return Look{TextKey("err.generic"), kWarningIcon, AppColors::danger};
}

ErrorView::ErrorView(const std::exception_ptr& error, std::function<void()> onRetry, QWidget* parent)
    : StateView(specFor(error, std::move(onRetry)), true, parent)
{}

ErrorView::ErrorView(const ApiException& error, std::function<void()> onRetry, QWidget* parent)
    : ErrorView(std::make_exception_ptr(error), std::move(onRetry), parent)
{}
