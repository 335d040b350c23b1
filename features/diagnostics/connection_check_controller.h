// The connection check: six probes in a fixed order, from this computer's internet access to the
// service's report on its own set-up, each judged into a state, a detail and a line of advice.
#pragma once

#include "core/api/raw_result.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

enum class CheckState {
    Wait,
    Run,
    Ok,
    Warn,
    Fail
};

// What one probe came to: its state, the technical detail and the advice (a translation key).
struct CheckOutcome {
    CheckState state = CheckState::Wait;
    QString detail;
    std::optional<QString> hint;
};

struct ConnectionCheckRow {
    QString title; // translation key of the step
    CheckOutcome outcome;
};

class ConnectionCheckController : public Controller {
    Q_OBJECT
public:
    static constexpr int kLookupTimeoutMs = 8'000;
    // Resolves from any working internet connection.
    static constexpr const char* kPublicHost = "example.com";

    explicit ConnectionCheckController(QObject* parent = nullptr);
    ~ConnectionCheckController() override;

    // The six rows of the current run, a new set at each run.
    ObsList<ConnectionCheckRow> checks;
    Obs<bool> running{false};

    // Runs the six steps one after the other; does nothing while a run is in progress.
    QCoro::Task<> run();
    // All six rows ok (the summary's green card).
    bool allOk() const;
    // The text the copy button puts on the clipboard.
    QString report() const;

    static CheckOutcome judge(const RawResult& result, bool needSuccess, const std::optional<QString>& extra = {});
    static QString head(const RawResult& result);
    static QString stateName(CheckState state);
    // The API base followed by /app/api_mobile.
    static QString apiRoot();

    // The public host step 1 looks up; tests point it elsewhere.
    void setPublicHost(const QString& host) { publicHost_ = host; }

private:
    QCoro::Task<CheckOutcome> probe_(int step);
    QCoro::Task<CheckOutcome> internet_();
    QCoro::Task<CheckOutcome> dns_();
    QCoro::Task<CheckOutcome> ping_();
    QCoro::Task<CheckOutcome> signup_();
    QCoro::Task<CheckOutcome> login_();
    QCoro::Task<CheckOutcome> health_();

    QString publicHost_ = QString::fromLatin1(kPublicHost);
};
