// What a failed load shows: the translated error with a retry. It takes only the height of
// its content, at the top of a tall area.
#pragma once

#include "ui/kit/feedback/state_view.h"
#include "ui/theme/app_icons.h"

#include <exception>

class ApiException;

class ErrorView : public StateView {
    Q_OBJECT
public:
    static constexpr TvIcon kNetworkIcon = AppIcons::wifiSlash;
    static constexpr TvIcon kWarningIcon = AppIcons::warningCircle;

    struct Look {
        // A key: the message follows the language.
        UiText title;
        TvIcon icon;
        TvColor tint;
    };
    // Any failure: only an ApiException has a text of its own.
    static Look lookFor(const std::exception_ptr& error);

    explicit ErrorView(const std::exception_ptr& error, std::function<void()> onRetry = {}, QWidget* parent = nullptr);
    explicit ErrorView(const ApiException& error, std::function<void()> onRetry = {}, QWidget* parent = nullptr);
};
