// A list of catalogue items (brands, models) as choice chips: up to 14 shown, else the first 13
// with the chosen one put first when it is further down, a "+N more" chip that opens a search
// sheet over all of them, and an add chip at the end for users who may add items.
#pragma once

#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "core/utils/json.h"

#include <QList>
#include <QWidget>

#include <optional>

class ChoiceChip;

class ChipChoice : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAllShownUpTo = 14;
    static constexpr int kShownOfMore = 13;

    struct Spec {
        const char* idKey;
        const char* nameKey;
        std::optional<int> selectedId;
        UiText label;
        // Set for users who may add items.
        std::optional<UiText> addLabel;
    };

    ChipChoice(QList<Json> items, Spec spec, QWidget* parent = nullptr);

    // The items that get a chip, in their order.
    static QList<Json> shownItems(const QList<Json>& items, const char* idKey, std::optional<int> selectedId);

    const QList<ChoiceChip*>& chips() const { return chips_; }
    ChoiceChip* moreChip() const { return more_; }
    ChoiceChip* addChip() const { return add_; }

Q_SIGNALS:
    void picked(const Json& item);
    // An empty name: the user tapped the add chip and is still to name the item.
    void addRequested(const QString& name);

private:
    void openSearch_();

    QList<Json> items_;
    Spec spec_;
    QList<ChoiceChip*> chips_;
    ChoiceChip* more_ = nullptr;
    ChoiceChip* add_ = nullptr;
};

// The search sheet over every item of a chip list; closes with the tapped item, or with
// {"__add": query} for the add row.
class ChipSearchSheet : public QWidget {
    Q_OBJECT
public:
    ChipSearchSheet(const UiText& title, QList<Json> items, const char* nameKey, bool canAdd,
                    QWidget* parent = nullptr);

    QString query() const { return query_; }
    // The rows shown now: the matching items, then the add row when there is one.
    QList<QWidget*> rows() const { return rows_; }
    bool showsAddRow() const { return addRow_ != nullptr; }
    QWidget* searchEditor() const;

private:
    void refill_(const QString& text);

    QList<Json> items_;
    const char* nameKey_;
    bool canAdd_;
    Obs<QString> text_;
    QString query_;
    QWidget* field_;
    QWidget* list_;
    QList<QWidget*> rows_;
    QWidget* addRow_ = nullptr;
};
