// The service's paged-list protocol, which every list endpoint answers by. From the query: "page" (a
// number, or a text that starts with one; at least 1), "limit" (the endpoint's default when missing, 0 or
// less; at most its maximum), "search" and "sort". The answer: {"data": [the page's rows], "pagination":
// {"page", "pages", "total"}}, then "counts" when the list has tabs, then what the endpoint adds.
//
// The endpoint names what a search looks through, its sorts and its tabs, and hands over the rows of its
// scope (the branch's, with its own filters applied):
//
//     return DemoPagedList(25, 100)
//         .searchIn(DemoPagedList::fields({"c_name", "c_phone"}))
//         .sortBy(QStringLiteral("recent"), newestFirst)
//         .answer(request.query, rows);
#pragma once

#include "testing/backoffice/http_message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class DemoPagedList {
public:
    using Texts = std::function<QStringList(const Json& row)>;
    using Before = std::function<bool(const Json& a, const Json& b)>;
    using Keeps = std::function<bool(const Json& row)>;
    using Shown = std::function<Json(const Json& row)>;

    // `defaultLimit` rows a page when the query asks none (or 0 or less); never more than `maxLimit`.
    DemoPagedList(int defaultLimit, int maxLimit);

    // The texts of a row under `keys`, for searchIn().
    static Texts fields(std::initializer_list<const char*> keys);

    // A search finds the rows with one of these texts holding it, whatever the case.
    DemoPagedList& searchIn(Texts texts);
    // A search without letters and of three digits or more also finds the rows with one of these phone
    // numbers holding its digits, however either groups them.
    DemoPagedList& searchPhonesIn(Texts phones);
    // An order the query's "sort" may name; the first one added serves a missing or unknown sort too.
    // Rows that tie keep the order they were handed over in.
    DemoPagedList& sortBy(const QString& name, Before before);
    // Tabs: "counts" starts from `counts` (each tab's key at 0, in the order the answer lists them) and
    // counts every row the search found under each of its `keysOf` that is a tab; the chosen tab (as
    // `shows` judges) then picks the rows of the pages.
    DemoPagedList& tabs(Json counts, Texts keysOf, Keeps shows);
    // How the answer shows a row; as it is when not set.
    DemoPagedList& show(Shown shown);

    HttpResponse answer(const Json& query, const QList<const Json*>& rows, const Json& extra = Json::object()) const;

private:
    struct Sort {
        QString name;
        Before before;
    };
    struct Tabs {
        Json counts;
        Texts keysOf;
        Keeps shows;
    };

    bool finds(const Json& row, const QString& search) const;

    int defaultLimit_;
    int maxLimit_;
    Texts texts_;
    Texts phones_;
    QList<Sort> sorts_;
    std::optional<Tabs> tabs_;
    Shown shown_;
};
