// Shared set-up of the kit tests: fonts, a store, decorative motion switched by the test, and a
// small translation table so that texts do not depend on the real tables.
#pragma once

#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QHash>
#include <QString>

namespace kitc {

inline bool& motionWanted()
{
    static bool on = false;
    return on;
}

// Motion follows motionWanted(); off unless a test turns it on.
inline void setUp(const QHash<QString, QString>& en, const QHash<QString, QString>& ar = {})
{
    AppStorage::init();
    AppFonts::ensureLoaded();
    Motion::setReduceMotionProvider([] { return !motionWanted(); });
    Motion::init();
    Translation::Tables tables;
    tables.insert(QStringLiteral("en"), en);
    if (!ar.isEmpty())
        tables.insert(QStringLiteral("ar"), ar);
    Translation::instance().setTables(tables);
    Translation::instance().setLanguage(QStringLiteral("en"));
    relayLanguageChanges();
}

inline void setRtl(bool rtl)
{
    Translation::instance().setLanguage(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

struct MotionOn {
    MotionOn() { motionWanted() = true; }
    ~MotionOn() { motionWanted() = false; }
};

} // namespace kitc
