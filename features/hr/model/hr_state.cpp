/*
 * Reading the flag only looks the state up and falls back to true, while setting it goes through
 * I(), which creates the state first.
 */
#include "features/hr/model/hr_state.h"

#include "core/data/scoped.h"

#include <memory>

HrState::HrState(QObject* parent) : Controller(parent) {}

HrState::~HrState() = default;

HrState& HrState::I()
{
    return *Scoped::put<HrState>([] { return std::make_unique<HrState>(); });
}

bool HrState::attendanceOn()
{
    const HrState* state = Scoped::find<HrState>();
    return state ? state->attendance.get() : true;
}

void HrState::setAttendanceOn(bool on)
{
    I().attendance.set(on);
}
