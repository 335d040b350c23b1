/*
 * Trims a code and sends it down one of two paths. Pick mode hands it back by closing the page,
 * without a request; otherwise lookup_ asks the API, then either shows an error and stays, or
 * closes the page and opens a repair or a search of the repairs. The busy value covers the
 * request, and lastFailed_ with its timer holds back the one code the API last refused.
 */
#include "features/scan/scan_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/navigation.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

Json codeQuery(const QString& code)
{
    return Json{{"code", code.toStdString()}};
}

Json searchFor(const QString& text)
{
    return Json{{"search", text.toStdString()}};
}

} // namespace

ScanController::ScanController(const Json& arguments, QObject* parent)
    : Controller(parent), pick_(arguments.is_object() && arguments.value("pick", Json(false)) == Json(true))
{
    forget_.setSingleShot(true);
    forget_.setInterval(kForgetFailedMs);
    connect(&forget_, &QTimer::timeout, this, [this] { lastFailed_.reset(); });
}

QCoro::Task<> ScanController::handle_(QString code)
{
    const QString trimmed = code.trimmed();
    if (pick_) {
        // An empty code does not use up the single answer; done_ is set before closing, so a
        // second code cannot close again.
        if (done_ || trimmed.isEmpty())
            co_return;
        done_ = true;
        Navigation::close(trimmed);
        co_return;
    }
    if (busy.get() || trimmed.isEmpty() || (lastFailed_ && *lastFailed_ == trimmed))
        co_return;
    // Touch no member after this wait: the controller may be gone by then.
    co_await lookup_(trimmed);
}

QCoro::Task<> ScanController::lookup_(QString code)
{
    QPointer<ScanController> self(this);
    busy.set(true);
    Json answer;
    try {
        answer = co_await ApiClient::I().get(QStringLiteral("repairs_lookup_track"), codeQuery(code));
    } catch (const ApiException& e) {
        if (!self)
            co_return;
        lastFailed_ = code;
        // Starting again restarts the count: a second code failing 2 s after the first gets its
        // own full 3 s, and the first is free at once.
        forget_.start();
        Notices::error(e.code() == QLatin1String("not_found") ? tx(QStringLiteral("scan.not_found"))
                                                              : ApiException::errorText(e.code()));
        busy.set(false);
        co_return;
    } catch (const std::exception& e) {
        // Unlike an API refusal, this leaves lastFailed_ alone, so the same code can be tried
        // again immediately.
        if (self) {
            Notices::error(ApiException::messageOf(e));
            busy.set(false);
        }
        co_return;
    }
    if (!self)
        co_return;
    const QString action = JsonRead::str(answer, "action", QStringLiteral("edit"));
    const qint64 repairId = JsonRead::intv(answer, "r_id");
    const QString search = JsonRead::str(answer, "search").trimmed();
    Navigation::close();
    busy.set(false);
    // The repair opens once the page has gone, on the application rather than on this page.
    QTimer::singleShot(kOpenDelayMs, QCoreApplication::instance(), [action, repairId, search, code] {
        // An "edit" answer without a positive id falls through to the search, which uses the
        // scanned code when the answer names no text.
        if (action == QLatin1String("edit") && repairId > 0) {
            Navigation::section(QString::fromLatin1(kRepairs));
            detached(Navigation::to(QString::fromLatin1(kRepairDetail), Json(repairId)));
        } else {
            Navigation::section(QString::fromLatin1(kRepairs), searchFor(search.isEmpty() ? code : search));
        }
    });
}
