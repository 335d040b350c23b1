#include "features/settings/repair_form/form_changed.h"

#include "core/data/scoped.h"
#include "core/utils/detached.h"
#include "features/repairs/repairs.h"

namespace {

QCoro::Task<> reload(RepairLookups* lookups)
{
    try {
        co_await lookups->ensure(true);
    } catch (...) {
        // The lookups keep their last answer; the form shows its own error when it needs them.
    }
}

} // namespace

void formChanged()
{
    if (RepairLookups* lookups = Scoped::find<RepairLookups>())
        detached(reload(lookups));
}
