// What a list or page shows when there is nothing: a state view in the primary colour,
// centred in the space it is given.
#pragma once

#include "ui/kit/feedback/state_view.h"

class EmptyView : public StateView {
    Q_OBJECT
public:
    EmptyView(const UiText& title, TvIcon icon, std::optional<UiText> text = std::nullopt,
              std::optional<UiText> actionLabel = std::nullopt, std::function<void()> onAction = {},
              QWidget* parent = nullptr);
};
