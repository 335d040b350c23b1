// The export sheet of the reports page: the shown section's workbook, PDF and print, the stock
// count sheet's PDF and workbook when the stock section is shown, and all sections' workbook and
// PDF. A tap closes the sheet, then runs the export on the controller, which tells how it went.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <functional>

class ReportsController;

class ReportExportTile : public Pressable {
    Q_OBJECT
public:
    static constexpr int kIconBox = 40;

    ReportExportTile(TvIcon icon, TvColor color, const UiText& title, const UiText& subtitle,
                     std::function<void()> onTap, QWidget* parent = nullptr);
};

// The sheet's content for the section chosen now.
QWidget* reportExportSheet(ReportsController* controller);
// Opens it over the page.
void openReportExportSheet(ReportsController* controller);
