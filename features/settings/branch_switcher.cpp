#include "features/settings/branch_switcher.h"

#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/toast.h"
#include "features/settings/branch_tile.h"
#include "features/settings/settings_routes.h"

#include <QAbstractButton>
#include <QVBoxLayout>

QCoro::Task<> switchBranch(Json branch)
{
    SessionService* session = SessionService::I();
    if (!session)
        co_return;
    const QString name = JsonRead::str(branch, "name");
    try {
        auto switching = session->switchBranch(int(JsonRead::intv(branch, "s_code")));
        co_await switching;
    } catch (const ApiException& error) {
        Toast::error(error);
        co_return;
    } catch (...) {
        Toast::error(tx(QStringLiteral("err.generic")));
        co_return;
    }
    Toast::success(tx(QStringLiteral("branches.switched"), {{QStringLiteral("name"), name}}));
}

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

    auto* title = new TextLine(tx(QStringLiteral("branches.title")), AppTextStyles::font(TextRole::heading),
                               AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(12);

    // Read once: the sheet shows the branches as they were when it opened.
    const QList<Json> branches = SessionService::I() ? SessionService::I()->branches() : QList<Json>{};
    for (const Json& branch : branches) {
        std::function<void()> onTap;
        if (!JsonRead::boolv(branch, "current")) {
            onTap = [branch] {
                AppNav::close();
                detached(switchBranch(branch));
            };
        }
        auto* tile = new BranchTile(branch, std::move(onTap));
        if (!tiles_.isEmpty())
            column->addSpacing(8);
        column->addWidget(tile);
        tiles_.append(tile);
    }

    column->addSpacing(8);
    auto* manage = new TextButton(tx(QStringLiteral("branches.manage")), AppColors::primary, this);
    manage->setGlyph(kManageIcon);
    manage->setLabelFont(AppTextStyles::font(TextRole::message));
    manage->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    manage_ = manage;
    column->addWidget(manage_, 0, Qt::AlignHCenter);
    connect(manage_, &QAbstractButton::clicked, this, [] {
        AppNav::close();
        detached(AppNav::to(QString::fromLatin1(SettingsRoutes::kBranches)));
    });
}
