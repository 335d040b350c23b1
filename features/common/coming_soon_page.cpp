#include "features/common/coming_soon_page.h"

#include "core/state/translation.h"
#include "ui/kit/feedback/state_view.h"
#include "ui/nav/nav_lookup.h"

ComingSoonPage::ComingSoonPage(const QString& routeName, QWidget* parent)
    : PageScaffold(titleFor(routeName), nullptr, parent), route_(routeName)
{
    setObjectName(QStringLiteral("comingSoonPage"));
    const std::optional<NavEntry> item = NavLookup::find(routeName);
    StateViewSpec spec;
    spec.icon = item ? item->icon : kFallbackIcon;
    spec.title = tx(QStringLiteral("common.soon"));
    spec.text = tx(QStringLiteral("common.soon_text"));
    spec.color = AppColors::primary;
    state_ = new StateView(std::move(spec));
    setScroll(false);
    setBody(state_);
}

QString ComingSoonPage::titleFor(const QString& routeName)
{
    if (const std::optional<NavEntry> item = NavLookup::find(routeName))
        return tx(item->labelKey);
    return tx(QStringLiteral("common.soon"));
}
