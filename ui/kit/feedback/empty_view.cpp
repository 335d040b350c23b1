/*
 * Packs its arguments and the primary colour into a StateViewSpec and leaves the display and the
 * action to StateView.
 */
#include "ui/kit/feedback/empty_view.h"

EmptyView::EmptyView(const UiText& title, TvIcon icon, std::optional<UiText> text, std::optional<UiText> actionLabel,
                     std::function<void()> onAction, QWidget* parent)
    : StateView(
        StateViewSpec{icon, title, std::move(text), std::move(actionLabel), std::move(onAction), AppColors::primary},
        false, parent)
{}
