// Shared set-up of the kit tests: the fonts, a small translation table and the motion gate.
#pragma once

#include "core/state/translation.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/motion.h"

inline void kitSetUp()
{
    AppFonts::ensureLoaded();
    Translation::instance().setTables({
        {QStringLiteral("en"),
         {{QStringLiteral("common.cancel"), QStringLiteral("Cancel")},
          {QStringLiteral("common.delete"), QStringLiteral("Delete")},
          {QStringLiteral("common.ok"), QStringLiteral("OK")},
          {QStringLiteral("err.generic"), QStringLiteral("Something went wrong, please try again")},
          {QStringLiteral("err.no_connection"), QStringLiteral("No connection")}}},
    });
    Translation::instance().setLanguage(QStringLiteral("en"));
    Motion::init();
}

// Decorative motion on or off for the next steps (the user's switch stays as stored).
inline void setMotion(bool on)
{
    Motion::setReduceMotionProvider([on] { return !on; });
}
