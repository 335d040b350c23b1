#include "app/i18n/app_translations.h"

#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "ui/kit/i18n/language_follow.h"

void AppTranslations::start()
{
    auto& translation = Translation::instance();
    translation.setTables(TextTables::languages(), &TextTables::bundledLanguage);
    translation.setLanguage(AppStorage::locale());
    // Every later switch reaches the open windows in place.
    relayLanguageChanges();
}
