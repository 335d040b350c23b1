// The state behind one open HR board: the tab shown, the payroll month, each tab's last answer
// (shown again at once when the manager comes back to the tab, while it reloads) and the failure
// of the tab's last load. It belongs to its page and reloads the shown tab on every change tick.
//
// Loads are numbered per tab: an answer overtaken by a newer load of its tab is dropped. The
// payroll answer is kept with the month it was asked for, so a month change never shows the old
// month's figures under the new one.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/data_sync_state.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/hr/model/hr_board_records.h"

#include <QDate>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class HrBoardController : public Controller {
    Q_OBJECT
public:
    static constexpr const char* kToday = "today";
    static constexpr const char* kPayroll = "payroll";
    static constexpr const char* kSettings = "settings";

    // `tab` as the route gave it; anything but the three tabs opens on today.
    explicit HrBoardController(const QString& tab, QDate today = QDate::currentDate(), QObject* parent = nullptr);
    ~HrBoardController() override;

    static QString tabOf(const QString& asked);

    Obs<QString> tab;
    // The first day of the payroll month.
    Obs<QDate> month;
    // Raised whenever what a tab shows changes; the page builds the tab again when its own count
    // moved (a board answer leaves the settings form, and its edits, alone).
    Obs<int> revision{0};
    int revisionOf(const QString& tab) const { return revisions_[slotOf(tab)]; }

    // The shown tab's answer is there (for payroll: for the month shown).
    bool hasAnswer() const;
    const std::optional<HrBoard>& board() const { return board_; }
    // For the month shown only.
    std::optional<HrPayroll> payroll() const;
    const Json& settings() const { return settings_; }
    const QList<Json>& employees() const { return employees_; }
    // The failure of the shown tab's last load.
    std::optional<ApiException> error() const;

    // Reloads the shown tab; never throws.
    QCoro::Task<> load();
    // The section chips' choice: the tab shown at once, then its load.
    void setTab(const QString& key);
    void setMonth(QDate first);
    // punch_for on the worker's behalf; told through the notices, then the board reloads. True on
    // success.
    QCoro::Task<bool> punchFor(qint64 employeeId, QString expect);
    // The settings form's save answer replaces the settings and staff, and the store's flag.
    void settingsSaved(const Json& answer);

protected:
    void onInit() override;

private:
    enum Slot {
        kBoardSlot,
        kPayrollSlot,
        kSettingsSlot,
        kSlots
    };
    static Slot slotOf(const QString& tab);
    void storeSettings_(const Json& answer);
    void fail_(Slot slot, const std::exception& e);
    void bump_(Slot slot);
    bool hasAnswerIn_(Slot slot) const;

    std::optional<HrBoard> board_;
    std::optional<HrPayroll> payroll_;
    QString payrollMonth_;
    Json settings_;
    QList<Json> employees_;
    std::optional<ApiException> errors_[kSlots];
    int seq_[kSlots] = {0, 0, 0};
    int revisions_[kSlots] = {0, 0, 0};
    std::optional<DataSyncState> sync_;
};
