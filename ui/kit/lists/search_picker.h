// A searchable list in a bottom sheet from which the user picks one value.
//
//   auto picked = showSearchPicker<QString>(items, TextKey("reg.currency"), current);
//   std::optional<QString> code = co_await picked;   // none when the sheet was dismissed
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/lists/picker_filter.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

template <class T>
class Obs;
class QListView;
class SearchField;
class PickerRowModel;

template <class T>
struct PickerItem {
    T value;
    QString label;
    QString subtitle{};
    std::optional<PickerLeading> leading{};
    QString code{};
};

// The sheet's content: title, search box and the rows the query finds. Picking a row closes
// the sheet with the row's index.
class SearchPickerSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeightShare = 0.82;

    // `selected` marks the rows shown as chosen (same length as `rows`, or empty).
    SearchPickerSheet(QList<PickerRow> rows, const UiText& title, std::vector<bool> selected = {},
                      QWidget* parent = nullptr);
    ~SearchPickerSheet() override;

    SearchField* searchField() const { return search_; }
    QListView* list() const { return list_; }
    QString query() const;
    // The indices (into the rows given) that the list shows now.
    QList<int> shownRows() const;
    // Whether the search box takes the focus on opening.
    bool focusesSearch() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pick_(int index);

    QList<PickerRow> rows_;
    UiText title_;
    std::unique_ptr<Obs<QString>> text_;
    SearchField* search_ = nullptr;
    QListView* list_ = nullptr;
    QWidget* empty_ = nullptr;
    PickerRowModel* model_ = nullptr;
    bool focused_ = false;
};

// Opens the picker over everything; the index of the row picked, or none when dismissed.
QCoro::Task<std::optional<int>> showSearchPickerRows(QList<PickerRow> rows, UiText title,
                                                     std::vector<bool> selected = {});

template <class T>
QCoro::Task<std::optional<T>> showSearchPicker(QList<PickerItem<T>> items, UiText title,
                                               std::optional<T> selected = std::nullopt)
{
    QList<PickerRow> rows;
    std::vector<bool> marks;
    rows.reserve(items.size());
    marks.reserve(items.size());
    for (const PickerItem<T>& item : items) {
        rows.append(PickerRow{item.label, item.subtitle, item.leading, item.code});
        marks.push_back(selected.has_value() && item.value == *selected);
    }
    auto shown = showSearchPickerRows(std::move(rows), std::move(title), std::move(marks));
    const std::optional<int> index = co_await shown;
    if (!index || *index < 0 || *index >= items.size())
        co_return std::nullopt;
    co_return items.at(*index).value;
}
