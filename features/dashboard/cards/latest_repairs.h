// The newest repairs of the answer as the repair list's cards, with "See all" to the list; without
// any, the first-repair note.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class LatestRepairs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    // `onOpen` is given the tapped row.
    LatestRepairs(std::function<void()> onSeeAll, std::function<void(const Json& row)> onOpen,
                  QWidget* parent = nullptr);

    // The cards are made again only when the rows differ from those shown. `enter`: they come in
    // with their entrance.
    void setRows(const QList<Json>& rows, bool enter);

    QList<QWidget*> tiles() const { return tiles_; }
    QWidget* seeAll() const { return seeAll_; }
    // The first-repair note, shown while there are no rows.
    QWidget* empty() const { return empty_; }

private:
    std::function<void(const Json&)> onOpen_;
    QWidget* seeAll_;
    QWidget* rowsHost_;
    QVBoxLayout* rows_;
    QWidget* empty_;
    QList<Json> shown_;
    QList<QWidget*> tiles_;
    bool filled_ = false;
};
