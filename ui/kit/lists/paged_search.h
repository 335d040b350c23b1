// The search box of a paged list: edits go to the controller's debounced search, the clear
// button shows once a search is in force and clears it.
#pragma once

#include "core/state/obs_notifier.h"

#include <QWidget>

class PagedController;
class SearchField;

class PagedSearch : public QWidget {
    Q_OBJECT
public:
    // `controller` must outlive the box.
    PagedSearch(PagedController& controller, const QString& hint, QWidget* parent = nullptr);

    SearchField* field() const { return field_; }

private:
    PagedController& controller_;
    SearchField* field_;
    Subscription searchSub_;
};
