// What the HR screens share for the signed-in account: whether the store uses attendance. It
// starts true with every account (it goes with the account's other controllers), so the setting
// one store or branch sent never hides the "today" chip in another. The HR loads that learn the
// store's setting write it; the section chips and the worker profile form read it.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"

class HrState : public Controller {
    Q_OBJECT
public:
    explicit HrState(QObject* parent = nullptr);
    ~HrState() override;

    // The account's state, made on first use.
    static HrState& I();

    // The flag without making the state: true while none is there.
    static bool attendanceOn();
    static void setAttendanceOn(bool on);

    Obs<bool> attendance{true};
};
