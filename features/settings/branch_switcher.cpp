/*
 * Builds the sheet from the session's branch list, with a tile for each branch and a button to the
 * branches page. Both ways out close the sheet first and then start their work detached. That work
 * captures nothing of the sheet, so it can go on after the sheet is gone.
 */
#include "features/settings/branch_switcher.h"

#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/settings/branch_tile.h"
#include "features/settings/settings_routes.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractButton>
#include <QVBoxLayout>

QCoro::Task<> showBranchSwitcher()
{
    auto shown = showAppSheet(new BranchSwitcherSheet);
    co_await shown;
}

BranchSwitcherSheet::BranchSwitcherSheet(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);

    auto* title = new TextLine(TextKey("branches.title"), AppTextStyles::font(TextRole::heading), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(12);

    // Read once: the sheet shows the branches as they were when it opened.
    const QList<Json> branches = SessionService::I() ? SessionService::I()->branches() : QList<Json>{};
    for (const Json& entry : branches) {
        const Branch branch = Branch::from(entry);
        std::function<void()> onTap;
        // The current branch keeps an empty callback, so tapping it neither closes the sheet nor
        // switches.
        if (!branch.current) {
            // The branch is copied into the callback, since the loop's variable ends with each
            // pass.
            onTap = [branch] {
                AppNav::close();
                detached(switchBranch(branch));
            };
        }
        auto* tile = new BranchTile(branch, std::move(onTap));
        // The gap goes before every tile but the first: three tiles get two gaps.
        if (!tiles_.isEmpty())
            column->addSpacing(8);
        column->addWidget(tile);
        tiles_.append(tile);
    }

    column->addSpacing(8);
    auto* manage = new TextButton(TextKey("branches.manage"), AppColors::primary, this);
    manage->setGlyph(kManageIcon);
    manage->setLabelFont(AppTextStyles::font(TextRole::message));
    manage->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    manage_ = manage;
    column->addWidget(manage_, 0, Qt::AlignHCenter);
    connect(manage_, &QAbstractButton::clicked, this, [] {
        // Closing comes first, so the navigation that follows starts from the page beneath the
        // sheet.
        AppNav::close();
        detached(AppNav::to(QString::fromLatin1(SettingsRoutes::kBranches)));
    });
}
