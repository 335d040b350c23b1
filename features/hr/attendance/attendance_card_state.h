// The state behind the signed-in user's own check-in card: the user's attendance today as the
// service last told it, the service's time of day kept running between loads, and the punch.
// The service decides everything (the next step, whether the user may punch, whether the shop's
// location is needed); the card shows it and sends the step it shows.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "core/utils/json.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The status answer's "me", read once: a missing text reads as empty, a flag as false, a number as 0.
struct AttendanceMe {
    QString next; // "in", "out", "done" or another text
    bool canSelf = false;
    QString in;
    QString out;
    QString shift;
    bool geoRequired = false;
    qint64 radius = 0;
    QString now; // the service's time of day, "H:MM"

    static AttendanceMe from(const Json& me);
    bool operator==(const AttendanceMe&) const = default;
};

class AttendanceCardState : public Controller {
    Q_OBJECT
public:
    static constexpr int kClockMs = 20'000;

    // What the card offers beside its texts.
    enum class Action {
        checkIn,     // the lime button
        checkOut,    // the orange button
        managerOnly, // the user may not record their own attendance
        done,        // nothing left to do today
    };

    explicit AttendanceCardState(QObject* parent = nullptr);
    ~AttendanceCardState() override;

    // None until a status answer with a "me" map: the card shows nothing.
    Obs<std::optional<AttendanceMe>> me;
    Obs<bool> canManage{false};
    Obs<bool> busy{false};
    Obs<QString> clockText;

    // GET hr "status"; a failure changes nothing and says nothing. Loads may overlap: only the
    // newest applies its answer.
    QCoro::Task<> load();
    // Checks in or out, as `me.next` says; nothing while a punch runs or nothing is shown.
    QCoro::Task<> punch();

    // The line under the clock, and the shift line (none without a shift); only while `me` is set.
    TextKey statusLine() const;
    std::optional<UiText> shiftLine() const;
    Action action() const;
    // The HR board for a manager, the user's own attendance page for anyone else.
    QString tapRoute() const;

    // One step of the clock: the service's time plus the time passed since the answer.
    void tick();
    const QTimer& clockTimer() const { return clock_; }

    // Milliseconds of a steady clock (never the time of day); an empty function restores the
    // system's. Tests replace it to let time pass.
    static void setElapsedClock(std::function<qint64()> clock);
    static qint64 elapsedMs();

Q_SIGNALS:
    // A load has ended, with an answer or without.
    void loaded();

protected:
    void onClose() override;

private:
    void startClock_();

    QTimer clock_;
    int generation_ = 0;
    // The service's time in seconds of the day, and the steady clock when it came; none while the
    // time does not read as hours and minutes.
    std::optional<qint64> baseSeconds_;
    qint64 startedMs_ = 0;
};
