/*
 * Loads the staff list and carries out the actions on one account, as coroutines. toggle() and
 * enter() ask first through the handler set from outside, then send their request and report the
 * outcome through Notices. After a successful write toggle() and photo() call load(), so the list
 * shows what the service now holds. The actions take their account by value, since the list may be
 * replaced while they wait.
 */
#include "features/team/list/employees_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/repairs.h"

#include <QPointer>

namespace {

// The failure of a write as the user reads it.
QString failureText()
{
    // The bare throw raises the exception being handled once more to sort it by type. Call this
    // only from inside a catch block; with no exception in flight the throw would end the program.
    try {
        throw;
    } catch (const std::exception& e) {
        return ApiException::messageOf(e);
    } catch (...) {
        return ApiException::errorText(ApiException::kGeneric);
    }
}

} // namespace

EmployeesController::EmployeesController(QObject* parent) : Controller(parent) {}

EmployeesController::~EmployeesController() = default;

void EmployeesController::onInit()
{
    detached(load());
}

bool EmployeesController::canEnter(const StaffAccount& account) const
{
    const SessionService* session = SessionService::I();
    // A missing session counts as not acting, so the account's own flag decides; enter() tests for
    // the session itself.
    return account.canEnter && !(session && session->isActing());
}

QCoro::Task<> EmployeesController::load()
{
    // Each call takes a new number, and only the newest may publish. If a second load raises the
    // counter from 1 to 2, the first one finds that its 1 no longer matches and drops its answer,
    // whichever arrives first.
    const int generation = ++generation_;
    QPointer<EmployeesController> self(this);
    // Cleared before the request, so that a page without a list goes back to its placeholders
    // during a retry.
    error.set(nullptr);
    try {
        const Json answer = co_await ApiClient::I().get(QStringLiteral("users_list"));
        // self is tested first because generation_ is a member and is gone once the controller is.
        if (!self || generation != generation_)
            co_return;
        QList<StaffAccount> rows;
        for (const Json& row : JsonRead::listv(answer, "data"))
            rows.append(StaffAccount::from(row));
        accounts.set(std::move(rows));
    } catch (...) {
        // A late failure of an overtaken load must not be shown over the result of a newer one.
        if (!self || generation != generation_)
            co_return;
        error.set(std::current_exception());
    }
}

QCoro::Task<> EmployeesController::toggle(StaffAccount account)
{
    if (!ask_)
        co_return;
    QPointer<EmployeesController> self(this);
    // The direction is fixed before the question is asked, so the request does what the user
    // confirmed even if the list was loaded again meanwhile.
    const bool blocking = account.isActive();
    const std::string status = blocking ? "blocked" : "active";
    const QString title = QString::fromLatin1(blocking ? "team.block_q" : "team.unblock_q");
    const QString confirm = QString::fromLatin1(blocking ? "team.block" : "team.unblock");
    Question question{TextKey(title), account.name, TextKey(confirm), blocking};
    const bool yes = co_await ask_(std::move(question));
    if (!yes || !self)
        co_return;
    Json body = Json::object();
    body["id"] = account.id;
    body["status"] = status;
    std::optional<QString> failure;
    try {
        co_await ApiClient::I().post(QStringLiteral("users_status"), std::move(body));
    } catch (...) {
        failure = failureText();
    }
    if (failure) {
        Notices::error(*failure);
        co_return;
    }
    Notices::success(tx(QStringLiteral("common.saved")));
    // The controller may also have gone during the request, so self is tested a second time.
    if (self)
        co_await self->load();
}

QCoro::Task<> EmployeesController::enter(StaffAccount account)
{
    SessionService* session = SessionService::I();
    // The button was made when the list was shown, so the condition is tested again at the click.
    if (!ask_ || !session || !canEnter(account))
        co_return;
    const TextKey title(QStringLiteral("staff_switch.enter"));
    Question question{title, tx(QStringLiteral("staff_switch.confirm"), {{QStringLiteral("name"), account.name}}),
                      title, false};
    const bool yes = co_await ask_(std::move(question));
    if (!yes)
        co_return;
    std::optional<QString> failure;
    try {
        // The session restarts the application as that account; this controller goes with the page.
        co_await session->enterStaff(account.number());
    } catch (...) {
        failure = failureText();
    }
    if (failure) {
        Notices::error(*failure);
        co_return;
    }
    Notices::success(tx(QStringLiteral("staff_switch.entered"), {{"name", account.name}}));
}

QCoro::Task<> EmployeesController::photo(StaffAccount account)
{
    QPointer<EmployeesController> self(this);
    // The closure holds a copy of the account and no pointer to the controller. The coroutine
    // reads that copy after the upload too, so the closure must stay alive until the task is done.
    std::function<QCoro::Task<bool>(QString)> send = [account](QString file) -> QCoro::Task<bool> {
        Json fields = Json::object();
        fields["user_id"] = account.id;
        std::optional<QString> failure;
        try {
            co_await ApiClient::I().upload(QStringLiteral("users_photo"), file, QStringLiteral("photo"),
                                           std::move(fields));
        } catch (...) {
            failure = failureText();
        }
        if (failure) {
            Notices::error(*failure);
            co_return false;
        }
        Notices::success(tx(QStringLiteral("staff_photo.saved")));
        // One's own new photo shows in the shell too; the list does not wait for it.
        if (SessionService* session = SessionService::I(); session && account.isMe)
            detached(session->refreshMe());
        co_return true;
    };
    const bool sent = co_await pickAndSendPhoto(this, photoBusy, std::move(send));
    // If nothing was sent the list has not changed, and no reload is needed.
    if (sent && self)
        co_await self->load();
}
