#include "ui/kit/lists/paged_search.h"

#include "core/data/paged_controller.h"
#include "ui/kit/fields/search_field.h"

#include <QVBoxLayout>

PagedSearch::PagedSearch(PagedController& controller, const QString& hint, QWidget* parent)
    : QWidget(parent), controller_(controller), field_(new SearchField(controller.searchCtrl, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(field_);
    field_->setHint(hint);
    connect(field_, &SearchField::changed, this, [this](const QString& text) { controller_.onSearchChanged(text); });
    connect(field_, &SearchField::cleared, this, [this] { controller_.clearSearch(); });
    // The clear button follows the search in force, not the box's text.
    field_->setShowClear(!controller_.search.get().isEmpty());
    searchSub_ = controller_.search.listen([this](const QString& s) { field_->setShowClear(!s.isEmpty()); });
}
