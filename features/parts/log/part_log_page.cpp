/*
 * Wires the stock history of one part into a scrolling list. The controller built from the part's
 * map serves as the list's row source and is what a pull refreshes, while the row delegate turns
 * each movement into a painted card. A tap comes back with the row's map and leads to the repair's
 * page when the movement names one.
 */
#include "features/parts/log/part_log_page.h"

#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/parts/log/part_log_row.h"
#include "features/parts/parts_routes.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"

PartLogPage::PartLogPage(const Json& part, QWidget* parent)
    : PageScaffold(UiText(JsonRead::str(part, "part_name")), nullptr, parent), controller_(part)
{
    setObjectName(QStringLiteral("partLogPage"));
    setSubtitle(TextKey("parts.history"));
    setMaxWidth(kMaxWidth);
    setOnRefresh([this]() -> QCoro::Task<void> { co_await controller_->load(); });
    auto* empty = new EmptyView(TextKey("parts.no_history"), AppIcons::clockCounterClockwise);
    list_ = new PagedListView(*controller_.get(), new PartLogRowDelegate, empty, kSkeletonHeight);
    list_->setObjectName(QStringLiteral("partLogList"));
    list_->setSkeletonCount(kSkeletonCards);
    connect(list_, &PagedListView::rowActivated, this, [this](const Json& row, int, int) { open(row); });
    setBody(list_);
    // The prepared rows hold text already translated, such as the reason, so they must be prepared
    // again when the language changes.
    onLanguageChange(this, [this] { list_->model()->invalidatePrepared(); });
}

PartLogPage::~PartLogPage() = default;

void PartLogPage::open(const Json& row)
{
    // The same threshold as opensRepair(), so the rows that react to hover are the ones that open.
    const qint64 repairId = JsonRead::intv(row, "repair_id");
    if (repairId >= 1)
        detached(AppNav::to(QString::fromLatin1(PartsRoutes::kRepairDetail), Json(repairId)));
}
