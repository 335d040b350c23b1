/*
 * Wraps a search field and routes its signals to the callbacks of a binding, while the applied
 * search flows back to decide whether the clear button shows. The callbacks are copied into the
 * connections, but the two observables are held by reference.
 */
#include "ui/kit/lists/paged_search.h"

#include "core/data/paged_controller.h"
#include "ui/kit/fields/search_field.h"

#include <QVBoxLayout>

PagedSearch::PagedSearch(SearchBinding binding, const UiText& hint, QWidget* parent)
    : QWidget(parent), field_(new SearchField(binding.box, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(field_);
    field_->setHint(hint);
    connect(field_, &SearchField::changed, this, [onChanged = binding.onChanged](const QString& text) {
        if (onChanged)
            onChanged(text);
    });
    connect(field_, &SearchField::cleared, this, [onClear = binding.onClear] {
        if (onClear)
            onClear();
    });
    // Connected only when a handler exists, so this lambda, unlike the two above, calls it without
    // a check.
    if (binding.onSubmit)
        connect(field_, &SearchField::submitted, this, [onSubmit = binding.onSubmit] { onSubmit(); });
    // The clear button follows the search in force, not the box's text.
    field_->setShowClear(!binding.applied.get().isEmpty());
    searchSub_ = binding.applied.listen([this](const QString& s) { field_->setShowClear(!s.isEmpty()); });
}

// Adapts a controller to a binding. The last, empty member is onSubmit, so Return or Enter
// triggers nothing of its own here.
PagedSearch::PagedSearch(PagedController& controller, const UiText& hint, QWidget* parent)
    : PagedSearch(SearchBinding{controller.searchCtrl,
                                controller.search,
                                [&controller](const QString& text) { controller.onSearchChanged(text); },
                                [&controller] { controller.clearSearch(); },
                                {}},
                  hint, parent)
{}
