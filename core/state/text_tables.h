// The interface texts of the five languages, compiled in as ":/i18n/<language>.json".
#pragma once

#include "core/state/translation.h"

#include <QString>
#include <QStringList>

class TextTables {
public:
    TextTables() = delete;

    // "ar", "de", "en", "fr", "tr": the order of `bundled`.
    static const QStringList& languages();

    // The whole table, read from the resources on first use.
    static const Translation::Tables& bundled();

    // One language of the resources, read on its first use only; from any thread. Empty for a
    // code that is not one of `languages`.
    static QHash<QString, QString> bundledLanguage(const QString& code);

    // Reads "<folder>/<language>.json" for every language. A file that is missing or is not
    // one JSON object leaves its language empty; entries whose value is not text are skipped.
    static Translation::Tables load(const QString& folder);
};
