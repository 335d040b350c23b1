// The state behind the scan page: in pick mode the first code read goes back to whoever opened
// the page, once; in lookup mode a code is a repair's tracking code, looked up and opened. A lookup
// runs alone (codes meanwhile are dropped), and a code that failed is ignored for 3 s, so a reader
// that repeats itself neither asks nor warns again.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>
#include <QTimer>

#include <optional>

#include <qcoro/qcorotask.h>

class ScanController : public Controller {
    Q_OBJECT
public:
    static constexpr int kForgetFailedMs = 3000;
    static constexpr int kOpenDelayMs = 250;
    static constexpr const char* kRepairs = "/repairs";
    static constexpr const char* kRepairDetail = "/repairs/detail";

    // Pick mode when `arguments` is a map whose "pick" is true.
    explicit ScanController(const Json& arguments, QObject* parent = nullptr);

    bool pick() const { return pick_; }
    bool done() const { return done_; }
    Obs<bool> busy{false};
    const std::optional<QString>& lastFailed() const { return lastFailed_; }

    // One code as the entry view hands it.
    QCoro::Task<> handle_(QString code);

private:
    QCoro::Task<> lookup_(QString code);

    bool pick_ = false;
    bool done_ = false;
    std::optional<QString> lastFailed_;
    QTimer forget_;
};
