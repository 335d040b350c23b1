/*
 * Loads one fault of the guide and saves the shop's note on it, with coroutines that write their
 * results to observable fields. Either may resume after the controller has been destroyed, so each
 * keeps a QPointer to it and tests that before touching a member again. load() also numbers its
 * runs, so that a late answer cannot replace a newer one, while save() refuses to start while
 * another is running. startEditing() fills the three texts that save() later reads.
 */
#include "features/guide/fault_note_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace {

std::optional<qint64> minutesOf(const QString& text)
{
    // toLongLong by itself would also take spaces around the digits; the pattern allows a sign and
    // digits only. "45" gives 45, "1.5" gives none, and a number too long for 64 bits matches but
    // fails the conversion below, which gives none too.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<double> FaultNoteController::priceOf(QString text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool FaultNoteController::canNote(const QString& role)
{
    return role == QLatin1String("admin") || role == QLatin1String("cashier");
}

FaultNoteController::FaultNoteController(int id, QObject* parent) : Controller(parent), id_(id) {}

FaultNoteController::~FaultNoteController() = default;

void FaultNoteController::onInit()
{
    detached(load());
}

FaultNoteController::Phase FaultNoteController::phase() const
{
    // A failure goes before a fault that is still held, so a failed reload reads as Failed. While
    // a reload runs with a fault held, the phase stays Loaded.
    if (error.get())
        return Phase::Failed;
    return fault.get() ? Phase::Loaded : Phase::Loading;
}

bool FaultNoteController::canNote() const
{
    const SessionService* session = SessionService::I();
    return session && canNote(session->role());
}

void FaultNoteController::startEditing()
{
    const std::optional<GuideNote> my = fault.get() ? fault.get()->my : std::nullopt;
    price.set(my ? my->priceText() : QString());
    minutes.set(my ? my->minutesText() : QString());
    note.set(my ? my->note : QString());
    // Set last, so that whoever listens to editing finds the three texts already filled.
    editing.set(true);
}

void FaultNoteController::cancelEditing()
{
    editing.set(false);
}

QCoro::Task<> FaultNoteController::load()
{
    // If a second load starts while the first waits, generation_ goes from 1 to 2; the first then
    // finds its 1 out of date and leaves without setting anything.
    const int generation = ++generation_;
    QPointer<FaultNoteController> self(this);
    // Cleared before the signal, so that a retry no longer reads as Failed when the listeners ask
    // for the phase.
    error.set(nullptr);
    Q_EMIT changed();
    try {
        auto request = ApiClient::I().get(QStringLiteral("guide"), Json{{"action", "fault"}, {"id", id_}});
        const Json answer = co_await request;
        // self is tested first because generation_ is itself a member of the controller.
        if (!self || generation != generation_)
            co_return;
        fault.set(GuideFault::from(JsonRead::mapv(answer, "fault")));
    } catch (...) {
        if (!self || generation != generation_)
            co_return;
        error.set(std::current_exception());
    }
    Q_EMIT changed();
}

QCoro::Task<> FaultNoteController::save()
{
    if (saving.get() || !fault.get())
        co_return;
    QPointer<FaultNoteController> self(this);
    saving.set(true);
    // Sent as typed, a decimal comma included; the service reads it.
    const QString priceText = price.get().trimmed();
    // The texts are copied before the wait, so what is shown afterwards is what was sent, even if
    // the form has changed meanwhile.
    const QString minutesText = minutes.get().trimmed();
    const QString noteText = note.get().trimmed();
    Json body{{"action", "note"},
              {"id", id_},
              {"price", priceText.toStdString()},
              {"minutes", minutesText.toStdString()},
              {"note", noteText.toStdString()}};
    try {
        auto request = ApiClient::I().post(QStringLiteral("guide"), std::move(body));
        co_await request;
    } catch (const std::exception& e) {
        // Told even when the sheet has closed meanwhile.
        Notices::error(ApiException::messageOf(e));
        if (self)
            saving.set(false);
        co_return;
    } catch (...) {
        Notices::error(tx(QStringLiteral("err.generic")));
        if (self)
            saving.set(false);
        co_return;
    }
    Notices::success(tx(QStringLiteral("guide.saved")));
    if (!self)
        co_return;
    std::optional<GuideNote> my;
    // With all three texts empty, my stays unset and the fault counts as having no note.
    if (!priceText.isEmpty() || !minutesText.isEmpty() || !noteText.isEmpty())
        my = GuideNote{priceOf(priceText), minutesOf(minutesText), noteText};
    fault.update([&my](std::optional<GuideFault>& f) {
        if (f)
            f->my = my;
    });
    // The new note is in place before the form closes, so the view that replaces the form can
    // already read it.
    editing.set(false);
    saving.set(false);
}
