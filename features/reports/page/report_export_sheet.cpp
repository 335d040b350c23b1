/*
 * Builds the export choices as a column of tiles and opens them as a sheet over the page. The
 * section's key and title are read once, while the content is built, so the tiles keep to that
 * section even if the controller moves on. A tile carries a closure that closes the sheet and then
 * starts the export, and the closures watch the controller through a QPointer because a tap can
 * come after it is gone.
 */
#include "features/reports/page/report_export_sheet.h"

#include "core/utils/detached.h"
#include "features/reports/page/reports_controller.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// Pressable starts with no child because the row is still to be built; setChild hands it over once
// it is complete.
ReportExportTile::ReportExportTile(TvIcon icon, TvColor color, const UiText& title, const UiText& subtitle,
                                   std::function<void()> onTap, QWidget* parent)
    : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("reportExportTile"));
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(12);
    auto* box = new TintedBox(color, 0.12, 12);
    box->setFixedSize(kIconBox, kIconBox);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(new IconLabel(icon, 20, color), 0, Qt::AlignCenter);
    row->addWidget(box, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLine(title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink));
    // Without a subtitle no second line is added, so the title stands alone, centred beside the
    // icon box, with no blank space under it.
    if (!subtitle.isEmpty())
        texts->addWidget(
            wrappingText(new TextLine(subtitle, AppTextStyles::font(TextRole::note), AppColors::muted), 3));
    row->addLayout(texts, 1);
    setChild(inner);
    setOnTap(std::move(onTap));
}

// The controller must not be null here, since its section and title are read at once;
// openReportExportSheet checks that before calling.
QWidget* reportExportSheet(ReportsController* controller)
{
    QPointer<ReportsController> c(controller);
    const QString section = controller->section.get();
    const QString title = controller->sec().title;
    // Calling excel or pdf exports nothing yet: it returns the tap handler for one tile. The
    // handler copies its key and the guarded pointer, because it runs long after this function's
    // locals are gone.
    const auto excel = [c](QString which) {
        return [c, which] {
            AppNav::close();
            if (c)
                detached(c->excel(which));
        };
    };
    // The PDF and print tiles share this path and differ only in `print`.
    const auto pdf = [c](QString which, bool print) {
        return [c, which, print] {
            AppNav::close();
            if (c)
                detached(c->pdf(which, print));
        };
    };
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("reportExportSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(4);
    column->addWidget(new TextLine(TextKey("rp.export"), AppTextStyles::font(TextRole::heading), AppColors::ink));
    column->addSpacing(8);
    const TextKey::Params s{{QStringLiteral("s"), title}};
    const auto add = [column](TvIcon icon, TvColor color, const UiText& name, const UiText& sub,
                              std::function<void()> tap) {
        column->addWidget(new ReportExportTile(icon, color, name, sub, std::move(tap)));
    };
    add(AppIcons::downloadSimple, AppColors::success, TextKey("rp.excel_this", s), UiText(), excel(section));
    add(AppIcons::receipt, AppColors::danger, TextKey("rp.pdf_this", s), UiText(), pdf(section, false));
    add(AppIcons::printer, AppColors::primary, TextKey("rp.print_this", s), UiText(), pdf(section, true));
    // The count sheet is not a section of its own: its two tiles pass the key "stocktake" in place
    // of the section's key, and they appear only under stock.
    if (section == QLatin1String("stock")) {
        column->addWidget(new Hairline);
        add(AppIcons::checks, AppColors::warning, TextKey("rp.count_pdf"), TextKey("rp.count_sub"),
            pdf(QStringLiteral("stocktake"), false));
        add(AppIcons::downloadSimple, AppColors::warning, TextKey("rp.count_excel"), UiText(),
            excel(QStringLiteral("stocktake")));
    }
    // The key "all" stands in the section's place for the last two tiles, which are offered
    // whatever section is shown.
    column->addWidget(new Hairline);
    add(AppIcons::downloadSimple, AppColors::success, TextKey("rp.excel_all"), TextKey("rp.all_sub"),
        excel(QStringLiteral("all")));
    add(AppIcons::receipt, AppColors::danger, TextKey("rp.pdf_all"), TextKey("rp.all_sub"),
        pdf(QStringLiteral("all"), false));
    return content;
}

void openReportExportSheet(ReportsController* controller)
{
    // Until the controller holds data there is nothing to export, so the call does nothing.
    if (!controller || !controller->data.get())
        return;
    detached(showAppSheet(reportExportSheet(controller)));
}
