// The state behind the repairs list, one for the signed-in account: the rows of the current
// filter, the count of repairs per tab, the paging of repairs_list and the filters (tab, sort,
// technician, receive dates, search). It lives across route changes; other screens patch or
// drop its rows in place, or reload it, when it is registered.
#pragma once

#include "core/data/paged_controller.h"
#include "core/state/obs.h"
#include "core/utils/date_range.h"
#include "core/utils/json.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class RepairsController : public PagedController {
    Q_OBJECT
public:
    static constexpr int kLimit = 25;

    explicit RepairsController(QObject* parent = nullptr);
    ~RepairsController() override;

    // Repairs per tab key ("all", "overdue", each status code) as the service last counted them.
    Obs<QMap<QString, int>> counts;
    // Empty for all, "overdue", or a status code.
    Obs<QString> status;
    Obs<QString> sort{QStringLiteral("newest")};
    // A staff map of the lookups, holding "u_id".
    Obs<std::optional<Json>> tech;
    Obs<std::optional<DateRange>> dates;

    // The language the rows on screen were asked in.
    const QString& wordedIn() const { return wordedIn_; }

    // The arguments "/repairs" was opened with: {overdue: true}, {status: code} or {search: text}.
    void applyArgs(const Json& args);
    void setStatus(const QString& code);
    void setFilters(const QString& sort, std::optional<Json> tech = std::nullopt,
                    std::optional<DateRange> dates = std::nullopt);
    // Newest first, no technician, no period; the tab and the search stay.
    void resetFilters();
    // The sheet's filters, the tab and the search all back to their start, in one load.
    void clearAll();
    // A sort other than newest, a technician and a period count one each.
    int activeFilters() const;
    // The submit key: the trimmed box text, searched at once.
    void submitSearch();

protected:
    QString endpoint() const override { return QStringLiteral("repairs_list"); }
    QString idKey() const override { return QStringLiteral("r_id"); }
    int limit() const override { return kLimit; }
    // The filters, in the order the service reads them.
    Json query() const override;
    void onLoadStart() override;
    // The counts per tab, and on a first page the language it was asked in.
    std::function<void()> readPayload(const Json& answer, bool replace) override;

private:
    QString askedIn_;
    QString wordedIn_;
};
