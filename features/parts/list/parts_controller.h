// The state behind the stock list: every part of the branch's last successful load (the service
// sends the whole stock in one answer), the search and the low-stock filter, and the rows they let
// through as the list's row source. It lives for the account (`Scoped::put`), so leaving the page
// keeps the parts, the search and the filter; every change tick reloads it.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/row_source.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class PartsController : public Controller, public RowSource {
    Q_OBJECT
public:
    // Opens the part form for a new part with `barcode` filled in; completes with the saved part's
    // map, or none when the form was dismissed. The page sets it: a controller builds no form.
    using NewPartForm = std::function<QCoro::Task<std::optional<Json>>(QString barcode)>;

    explicit PartsController(QObject* parent = nullptr);
    ~PartsController() override;

    // The account's one list.
    static PartsController* put();

    ObsList<Json> parts;
    // A load runs while no part is held.
    Obs<bool> loading{true};
    Obs<std::optional<ApiException>> error;
    // Trimmed.
    Obs<QString> search;
    // The search field's text as typed.
    Obs<QString> searchText;
    Obs<bool> lowOnly{false};
    // The "label" map of the last successful load: the label sheet's and the part form's start.
    const Json& labelSettings() const { return labelSettings_; }

    NewPartForm newPartForm;

    // The parts the filter and the search let through, in the service's order.
    QList<Json> shown() const;
    // Over all parts, whatever the search and the filter.
    int lowCount() const;
    // Cost times quantity over all parts, a negative quantity taken as it is.
    double stockValue() const;

    void setSearch(const QString& typed);
    void setLowOnly(bool on);
    // Shows the part in the shop's public store, or hides it when it is shown; tells how it went
    // and reloads after a success. False on a failure, the rows left as they were.
    QCoro::Task<bool> togglePublic(Json part);
    // Deletes the part (the back office takes it from admins only).
    QCoro::Task<bool> remove(Json part);
    // Reads a code on the scan page and narrows the list to its part, offering a new part for an
    // unknown code to those who may edit the stock.
    QCoro::Task<> scan();

    // RowSource
    const ObsList<Json>& listRows() const override { return rows_; }
    const Obs<bool>& listLoading() const override { return loading; }
    const Obs<bool>& listLoadingMore() const override { return never_; }
    const Obs<std::optional<ApiException>>& listError() const override { return shownError_; }
    bool hasMorePages() const override { return false; }
    QString rowKey(const Json& row) const override;
    QCoro::Task<> load() override;
    QCoro::Task<> loadMore() override;

protected:
    void onInit() override;
    void onClose() override;

private:
    // The part whose barcode, else whose SKU, is `code` in any letter case.
    bool hasPart_(const QString& code) const;
    void refilter_();
    void showCode_(const QString& code);

    ObsList<Json> rows_;
    Json labelSettings_ = Json::object();
    Obs<bool> never_{false};
    // The failure shows as the list's error view only while no part is held.
    Obs<std::optional<ApiException>> shownError_;
    Subscription sync_;
    int seq_ = 0;
};
