/*
 * Forwards to AppStorage under the slot's fixed name, caching no draft here.
 */
#include "core/storage/draft_slot.h"

#include "core/storage/app_storage.h"

// Also none once the draft is older than kDraftLifeMs.
std::optional<Json> DraftSlot::read() const
{
    return AppStorage::draft(name_);
}

bool DraftSlot::save(const Json& values) const
{
    return AppStorage::setDraft(name_, values);
}

bool DraftSlot::remove() const
{
    return AppStorage::removeDraft(name_);
}
