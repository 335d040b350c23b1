// The state behind the debts list: the sort, the search and the last debts_list answer, for as
// long as the page stands. Every keystroke asks again at once; an answer overtaken by a newer
// search is dropped, so a slow "a" never replaces the rows of "ab".
#pragma once

#include "core/data/answer_controller.h"
#include "features/debts/list/debts_answer.h"

#include <QStringList>

class DebtsController : public AnswerController {
    Q_OBJECT
public:
    // The sort keys in chip order.
    static const QStringList& sorts();

    explicit DebtsController(QObject* parent = nullptr);
    ~DebtsController() override;

    Obs<QString> sort{QStringLiteral("amount")};
    // The search field's text as typed; `q()` is what is sent.
    Obs<QString> search;
    QString q() const { return search.get().trimmed(); }

    const DebtsAnswer& answer() const { return answer_; }

    // Reloads, the sort in force too.
    void setSort(const QString& key);
    // The field's text changed: asks again at once.
    void setSearch(const QString& text);
    void clearSearch();

protected:
    QString endpoint() const override { return QStringLiteral("debts_list"); }
    Json query() const override;

private:
    DebtsAnswer answer_;
    Subscription dataSub_;
};
