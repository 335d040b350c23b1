// The state behind "/invoices": the kind searched, the typed text, the rows of the newest search
// that answered, its failure and whether a search runs. Each search is one answer: no pages, no
// change tick (an invoice voided elsewhere stays listed until the next search). Searches may
// overlap; only the newest one started may touch the rows, the failure and `busy`.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/row_source.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/json.h"

#include <QString>
#include <QTimer>

#include <optional>

#include <qcoro/qcorotask.h>

class InvoicesController : public Controller, public RowSource {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 350;
    static inline const QString kRepair = QStringLiteral("repair");
    static inline const QString kSale = QStringLiteral("sale");

    explicit InvoicesController(QObject* parent = nullptr);
    ~InvoicesController() override;

    Obs<QString> type{kRepair};
    // The search box's text as typed.
    Obs<QString> text;
    Obs<bool> busy{false};
    Obs<std::optional<ApiException>> error;
    // Whether the rows are those of an answer: none before the first one and after a change of kind.
    bool hasRows() const { return hasRows_; }
    const ObsList<Json>& rows() const { return rows_; }
    // How many searches were started.
    int searches() const { return seq_; }
    bool pausing() const { return pause_.isActive(); }

    // One search with the kind and the trimmed text of the moment.
    QCoro::Task<> search();
    // Every edit of the box: the search follows once typing has paused.
    void onTextChanged(const QString& typed);
    // The clear button: an empty box searched at once. A pause still running from typing is left
    // to end; the newest answer wins either way.
    void clear();
    // The other kind: its rows are searched with the text already typed; the kind in force
    // changes nothing.
    void setType(const QString& kind);

    // RowSource
    const ObsList<Json>& listRows() const override { return rows_; }
    // The placeholders show while no answer is held and no failure either.
    const Obs<bool>& listLoading() const override { return waiting_; }
    const Obs<bool>& listLoadingMore() const override { return never_; }
    const Obs<std::optional<ApiException>>& listError() const override { return error; }
    bool hasMorePages() const override { return false; }
    QString rowKey(const Json& row) const override;
    QCoro::Task<> load() override;
    QCoro::Task<> loadMore() override;

protected:
    void onInit() override;
    void onClose() override;

private:
    void syncWaiting_();

    ObsList<Json> rows_;
    bool hasRows_ = false;
    Obs<bool> waiting_{true};
    Obs<bool> never_{false};
    QTimer pause_;
    int seq_ = 0;
};
