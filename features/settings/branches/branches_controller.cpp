/*
 * Keeps the branch group in step with one endpoint: a GET loads it, while link, regen and unlink
 * post an action whose answer is read as the whole new group. generation_ decides whether a load
 * may still publish its outcome, and busy admits one change at a time. load, post_ and link hold a
 * QPointer to the controller and test it after suspending, because the controller may be gone by
 * then.
 */
#include "features/settings/branches/branches_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("branches");

// The profile follows the group; a refresh that fails changes nothing here.
QCoro::Task<> refreshProfile()
{
    SessionService* session = SessionService::I();
    if (!session)
        co_return;
    try {
        co_await session->refreshMe();
    } catch (...) {
    }
}

} // namespace

BranchGroup BranchGroup::from(const Json& answer)
{
    BranchGroup g;
    for (const Json& b : JsonRead::listv(answer, "branches"))
        g.branches << Branch::from(b);
    g.code = JsonRead::str(answer, "code");
    return g;
}

BranchesController::BranchesController(QObject* parent) : Controller(parent) {}

BranchesController::~BranchesController() = default;

void BranchesController::onInit()
{
    detached(load());
}

QString BranchesController::unlinkQuestion(const Branch& branch)
{
    return branch.current ? QStringLiteral("branches.sure_leave") : QStringLiteral("branches.sure_unlink");
}

QCoro::Task<> BranchesController::load()
{
    // With two loads running, the first holds 1 and the second raises generation_ to 2, so the
    // first one's answer or failure is dropped even if it arrives last.
    const int generation = ++generation_;
    QPointer<BranchesController> self(this);
    // Only the old failure is cleared before the request; the last group stays in place while it
    // runs.
    error.set(nullptr);
    try {
        auto request = ApiClient::I().get(kEndpoint);
        const Json answer = co_await request;
        // self is tested first, since generation_ is a member and cannot be read once the
        // controller is gone.
        if (!self || generation != generation_)
            co_return;
        group.set(BranchGroup::from(answer));
    } catch (...) {
        if (!self || generation != generation_)
            co_return;
        error.set(std::current_exception());
    }
}

QCoro::Task<bool> BranchesController::post_(Json values, const char* successKey)
{
    // There is no suspension between this test and setting busy, so a second change started
    // meanwhile finds it set and sends nothing.
    if (busy.get())
        co_return false;
    QPointer<BranchesController> self(this);
    busy.set(true);
    // A change outranks a load still running: its answer is the newer one.
    ++generation_;
    Json answer;
    try {
        auto request = ApiClient::I().post(kEndpoint, std::move(values));
        answer = co_await request;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        if (self)
            busy.set(false);
        co_return false;
    }
    // The notice and the profile refresh come before the test of self: the service has made the
    // change, whether or not the controller is still there.
    if (successKey)
        Notices::success(tx(QString::fromLatin1(successKey)));
    detached(refreshProfile());
    if (!self)
        co_return true;
    // The new group goes in before busy is released, so the next change can start only with this
    // answer in place.
    group.set(BranchGroup::from(answer));
    busy.set(false);
    co_return true;
}

QCoro::Task<> BranchesController::link()
{
    const QString code = linkCode.get().trimmed();
    if (code.isEmpty() || busy.get())
        co_return;
    QPointer<BranchesController> self(this);
    Json values{{"action", "link"}, {"code", code.toStdString()}};
    const bool linked = co_await post_(std::move(values), "branches.linked");
    // A refused code stays, to be corrected.
    if (linked && self)
        linkCode.set(QString());
}

QCoro::Task<> BranchesController::regen()
{
    Json values{{"action", "regen"}};
    co_await post_(std::move(values), nullptr);
}

QCoro::Task<> BranchesController::unlink(int sCode)
{
    Json values{{"action", "unlink"}, {"s_code", sCode}};
    co_await post_(std::move(values), "branches.unlinked");
}

void BranchesController::copyCode()
{
    QGuiApplication::clipboard()->setText(group.get() ? group.get()->code : QString());
    Notices::success(tx(QStringLiteral("branches.copied")));
}
