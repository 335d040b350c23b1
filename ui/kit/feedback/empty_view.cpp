#include "ui/kit/feedback/empty_view.h"

EmptyView::EmptyView(const QString& title, TvIcon icon, std::optional<QString> text, std::optional<QString> actionLabel,
                     std::function<void()> onAction, QWidget* parent)
    : StateView(
        StateViewSpec{icon, title, std::move(text), std::move(actionLabel), std::move(onAction), AppColors::primary},
        false, parent)
{}
