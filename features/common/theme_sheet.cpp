/*
 * Shows one row for each theme mode and applies the picked one. A row's callback merely closes the
 * sheet with its mode; the coroutine then resumes and passes that mode to the theme service, so a
 * dismissed sheet changes nothing.
 */
#include "features/common/theme_sheet.h"

#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/theme_service.h"

#include <QVBoxLayout>

const QStringList& kThemeModes()
{
    static const QStringList modes{QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("auto")};
    return modes;
}

TvIcon themeIcon(const QString& mode)
{
    if (mode == QLatin1String("light"))
        return AppIcons::sun;
    if (mode == QLatin1String("dark"))
        return AppIcons::moon;
    // Besides "auto", an unknown mode ends up here too.
    return AppIcons::circleHalf;
}

void applyThemeMode(const QString& mode)
{
    if (mode.isEmpty() || mode == AppStorage::themeMode())
        return;
    ThemeService::I().setMode(mode);
}

QCoro::Task<> showThemeSheet()
{
    const QString current = AppStorage::themeMode();
    auto* holder = new QWidget;
    QList<ChoiceRow*> rows;
    for (const QString& mode : kThemeModes()) {
        // The text's key is built from the mode, "dark" giving "ui_theme.dark", so a new mode
        // needs a text under its own name. The callback keeps copies of the mode and the holder.
        auto* row = new ChoiceRow(TextKey(QStringLiteral("ui_theme.") + mode), mode == current,
                                  [holder, mode] { AppOverlay::close(holder, mode); });
        row->setLeading(themeIcon(mode));
        if (mode == QLatin1String("auto"))
            row->setSubtitle(TextKey("ui_theme.auto_hint"));
        rows.append(row);
    }
    auto* wrap = new QVBoxLayout(holder);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(choiceSheetContent(TextKey("ui_theme.title"), rows));
    auto shown = showAppSheet<QString>(holder);
    const std::optional<QString> picked = co_await shown;
    if (picked)
        applyThemeMode(*picked);
}
