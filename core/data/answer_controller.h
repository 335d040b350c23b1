// The state behind a page that shows one answer of the service: the answer of the last good load,
// the failure of the last load, and whether a load runs while nothing is held yet. It follows the
// change tick. Loads overlap (a keystroke, a tick, a pull to refresh): only the newest applies its
// answer or its error, so an older answer that comes late never replaces a newer one.
#pragma once

#include "core/api/api_exception.h"
#include "core/api/data_sync.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class AnswerController : public Controller {
    Q_OBJECT
public:
    explicit AnswerController(QObject* parent = nullptr);
    ~AnswerController() override;

    // Null until a load succeeded; a failed reload keeps it.
    Obs<Json> data{Json(nullptr)};
    Obs<bool> loading{true};
    Obs<std::optional<ApiException>> error;

    bool hasData() const { return !data.get().is_null(); }

    QCoro::Task<> load();

protected:
    virtual QString endpoint() const = 0;
    virtual Json query() const = 0;

    void onInit() override;
    void onClose() override;

private:
    int seq_ = 0;
    Subscription sync_;
};
