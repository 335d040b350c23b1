/*
 * Turns sort and search into the query and parses each new answer in a listener on `data`, where
 * the page then reads it through answer().
 */
#include "features/debts/list/debts_controller.h"

const QStringList& DebtsController::sorts()
{
    static const QStringList keys{QStringLiteral("amount"), QStringLiteral("oldest")};
    return keys;
}

DebtsController::DebtsController(QObject* parent) : AnswerController(parent)
{
    dataSub_ = data.listen([this](const Json& answer) { answer_ = DebtsAnswer::from(answer); });
}

DebtsController::~DebtsController()
{
    dataSub_.cancel();
}

Json DebtsController::query() const
{
    // "q" goes also when empty.
    return Json{{"sort", sort.get().toStdString()}, {"q", q().toStdString()}};
}

void DebtsController::setSort(const QString& key)
{
    // Stored before load(), since query() reads the sort from this field.
    sort = key;
    load();
}

void DebtsController::setSearch(const QString& text)
{
    search = text;
    load();
}

void DebtsController::clearSearch()
{
    search = QString();
    load();
}
