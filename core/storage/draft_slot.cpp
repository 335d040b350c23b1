#include "core/storage/draft_slot.h"

#include "core/storage/app_storage.h"

std::optional<Json> DraftSlot::read() const
{
    return AppStorage::draft(name_);
}

void DraftSlot::save(const Json& values) const
{
    AppStorage::setDraft(name_, values);
}

void DraftSlot::remove() const
{
    AppStorage::removeDraft(name_);
}
