/*
 * Holds a user's attendance record for a card, keeps the displayed time moving between answers and
 * sends the punch. load() fills the observables and leaves the time text to startClock_(), which
 * turns it into a base that tick() advances by elapsed steady time. punch() sends the step shown,
 * takes the new record from the reply and falls back on load() after a failure. After a wait, both
 * coroutines check a QPointer before touching members, because the object may be gone by then.
 */
#include "features/hr/attendance/attendance_card_state.h"

#include "core/state/notices.h"
#include "core/utils/bidi.h"
#include "core/utils/json_read.h"
#include "features/hr/hr_routes.h"
#include "features/hr/model/hr_api.h"
#include "features/hr/model/hr_location.h"
#include "features/hr/widgets/hr_times.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

namespace {

constexpr qint64 kDaySeconds = 24 * 3600;

// One clock for all instances. Swap it before a load: startedMs_ is read from the clock in force
// then, and a difference taken across two clocks means nothing.
std::function<qint64()>& elapsedClock()
{
    static std::function<qint64()> clock;
    return clock;
}

QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

AttendanceMe AttendanceMe::from(const Json& me)
{
    AttendanceMe m;
    m.next = JsonRead::str(me, "next");
    m.canSelf = JsonRead::boolv(me, "can_self");
    m.in = JsonRead::str(me, "in");
    m.out = JsonRead::str(me, "out");
    m.shift = JsonRead::str(me, "shift");
    m.geoRequired = JsonRead::boolv(me, "geo_required");
    m.radius = JsonRead::intv(me, "radius");
    m.now = JsonRead::str(me, "now");
    return m;
}

AttendanceCardState::AttendanceCardState(QObject* parent) : Controller(parent)
{
    clock_.setInterval(kClockMs);
    connect(&clock_, &QTimer::timeout, this, &AttendanceCardState::tick);
}

AttendanceCardState::~AttendanceCardState() = default;

void AttendanceCardState::onClose()
{
    clock_.stop();
}

void AttendanceCardState::setElapsedClock(std::function<qint64()> clock)
{
    elapsedClock() = std::move(clock);
}

qint64 AttendanceCardState::elapsedMs()
{
    if (elapsedClock())
        return elapsedClock()();
    // Started once, on the first call that needs it. Its zero point is arbitrary, so only
    // differences between readings count.
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

QCoro::Task<> AttendanceCardState::load()
{
    const int generation = ++generation_;
    QPointer<AttendanceCardState> self(this);
    try {
        const Json answer = co_await HrApi::get(QStringLiteral("status"));
        // A newer load has raised the counter, so an older one leaves here without touching the
        // fields or emitting loaded().
        if (!self || generation != generation_)
            co_return;
        const Json* mine = answer.is_object() && answer.contains("me") ? &answer["me"] : nullptr;
        me.set(mine && mine->is_object() ? std::optional<AttendanceMe>(AttendanceMe::from(*mine)) : std::nullopt);
        const auto manage = answer.is_object() ? answer.find("can_manage") : answer.end();
        canManage.set(manage != answer.end() && manage->is_boolean() && manage->get<bool>());
        // Must come before startClock_(), which parses this text.
        clockText.set(me.get() ? me.get()->now : QString());
        startClock_();
    } catch (...) {
        // The card keeps what it had; the first time, it stays hidden.
    }
    if (self && generation == generation_)
        Q_EMIT loaded();
}

void AttendanceCardState::startClock_()
{
    // Clearing first means that a missing record or an unreadable time leaves no clock running
    // from the previous answer.
    clock_.stop();
    baseSeconds_.reset();
    if (!me.get())
        return;
    const QStringList parts = clockText.get().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    // A part that is no number counts as 0.
    baseSeconds_ = parts.at(0).trimmed().toLongLong() * 3600 + parts.at(1).trimmed().toLongLong() * 60;
    startedMs_ = elapsedMs();
    clock_.start();
}

void AttendanceCardState::tick()
{
    if (!baseSeconds_)
        return;
    // Counted from the base each time, so late ticks add no drift. "9:05" gives 32700; 125000 ms
    // later that is 32825, shown as "09:07".
    const qint64 seconds = *baseSeconds_ + (elapsedMs() - startedMs_) / 1000;
    // Wraps past midnight: 86460 becomes 60, shown as "00:01". The added day and second modulo
    // bring a negative remainder back into range.
    const qint64 ofDay = ((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds;
    clockText.set(twoDigits(ofDay / 3600) + QLatin1Char(':') + twoDigits(ofDay % 3600 / 60));
}

QCoro::Task<> AttendanceCardState::punch()
{
    if (!me.get() || busy.get())
        co_return;
    // A copy, because a load may replace `me` during the waits and the step sent must be the one
    // shown at the tap.
    const AttendanceMe shown = *me.get();
    busy.set(true);
    QPointer<AttendanceCardState> self(this);
    // A catch handler may not contain co_await, so the exception is carried out of it and load()
    // is awaited below.
    std::exception_ptr failure;
    try {
        // Only a position inside the shop's radius may punch; the desktop has none to give.
        if (shown.geoRequired)
            co_await HrLocation::get();
        Json fields = Json::object();
        fields["expect"] = shown.next.toStdString();
        const Json answer = co_await HrApi::post(QStringLiteral("punch"), std::move(fields));
        if (!self)
            co_return;
        Notices::success(JsonRead::str(answer, "message"));
        if (answer.is_object() && answer.contains("me") && answer["me"].is_object())
            me.set(AttendanceMe::from(answer["me"]));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        HrApi::toastError(failure);
        // The service's own state corrects what the card showed.
        co_await load();
        if (!self)
            co_return;
    }
    // Cleared only after the corrective load has ended, so no second punch can start while it
    // runs.
    busy.set(false);
}

TextKey AttendanceCardState::statusLine() const
{
    const AttendanceMe m = me.get().value_or(AttendanceMe{});
    if (m.next == QLatin1String("in"))
        return TextKey("hr.pc_not_in");
    if (m.next == QLatin1String("out"))
        return TextKey("hr.pc_in_since", {{QStringLiteral("t"), ltrRun(m.in)}});
    if (m.next == QLatin1String("done"))
        return TextKey("hr.pc_done", {{QStringLiteral("a"), ltrRun(m.in)}, {QStringLiteral("b"), ltrRun(m.out)}});
    return TextKey("hr.pc_day_marked");
}

std::optional<UiText> AttendanceCardState::shiftLine() const
{
    if (!me.get() || me.get()->shift.isEmpty())
        return std::nullopt;
    // Both times are neutral runs: only an embedding keeps "09:00 – 18:00" in order in Arabic.
    return UiText(TextKey("hr.pc_shift")) + UiText(QLatin1Char(' ') + hrTimes(me.get()->shift));
}

AttendanceCardState::Action AttendanceCardState::action() const
{
    const AttendanceMe m = me.get().value_or(AttendanceMe{});
    const bool in = m.next == QLatin1String("in");
    // Tested before canSelf: a finished day gives done even for a user who may not punch. A
    // missing record or an unknown step gives done too.
    if (!in && m.next != QLatin1String("out"))
        return Action::done;
    if (!m.canSelf)
        return Action::managerOnly;
    return in ? Action::checkIn : Action::checkOut;
}

QString AttendanceCardState::tapRoute() const
{
    return QString::fromLatin1(canManage.get() ? HrRoutes::kBoard : HrRoutes::kMine);
}
