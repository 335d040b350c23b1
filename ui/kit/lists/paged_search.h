// The search box of a paged list: edits go to the list's debounced search, Return or Enter
// searches at once where the list offers it, and the clear button shows once a search is in
// force and clears it.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/ui_text.h"

#include <QString>
#include <QWidget>

#include <functional>

template <class T>
class Obs;
class PagedController;
class SearchField;

// How a list's search is driven; the observables must outlive the box.
struct SearchBinding {
    // The text of the box as typed.
    Obs<QString>& box;
    // The search in force: the clear button shows while it is not empty.
    const Obs<QString>& applied;
    std::function<void(const QString& text)> onChanged;
    std::function<void()> onClear;
    // Return or Enter; nothing when absent.
    std::function<void()> onSubmit;
};

class PagedSearch : public QWidget {
    Q_OBJECT
public:
    PagedSearch(SearchBinding binding, const UiText& hint, QWidget* parent = nullptr);
    // `controller` must outlive the box.
    PagedSearch(PagedController& controller, const UiText& hint, QWidget* parent = nullptr);

    SearchField* field() const { return field_; }

private:
    SearchField* field_;
    Subscription searchSub_;
};
