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
    if (!subtitle.isEmpty())
        texts->addWidget(
            wrappingText(new TextLine(subtitle, AppTextStyles::font(TextRole::note), AppColors::muted), 3));
    row->addLayout(texts, 1);
    setChild(inner);
    setOnTap(std::move(onTap));
}

QWidget* reportExportSheet(ReportsController* controller)
{
    QPointer<ReportsController> c(controller);
    const QString section = controller->section.get();
    const QString title = controller->sec().title;
    const auto run = [c](QString which) {
        return [c, which] {
            AppNav::close();
            if (c)
                detached(c->excel(which));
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
    column->addWidget(new ReportExportTile(AppIcons::downloadSimple, AppColors::success, TextKey("rp.excel_this", s),
                                           UiText(), run(section)));
    if (section == QLatin1String("stock")) {
        column->addWidget(new Hairline);
        column->addWidget(new ReportExportTile(AppIcons::downloadSimple, AppColors::warning, TextKey("rp.count_excel"),
                                               UiText(), run(QStringLiteral("stocktake"))));
    }
    column->addWidget(new Hairline);
    column->addWidget(new ReportExportTile(AppIcons::downloadSimple, AppColors::success, TextKey("rp.excel_all"),
                                           TextKey("rp.all_sub"), run(QStringLiteral("all"))));
    return content;
}

void openReportExportSheet(ReportsController* controller)
{
    if (!controller || !controller->data.get())
        return;
    detached(showAppSheet(reportExportSheet(controller)));
}
