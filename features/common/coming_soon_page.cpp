/*
 * Looks the route up in the navigation to pick the page's title and icon, falling back to the
 * general coming-soon title and the rocket when nothing is found.
 */
#include "features/common/coming_soon_page.h"

#include "ui/kit/feedback/state_view.h"
#include "ui/nav/nav_lookup.h"

// The base is built before route_ is, so the title comes from a static function fed with the
// argument.
ComingSoonPage::ComingSoonPage(const QString& routeName, QWidget* parent)
    : PageScaffold(titleKeyFor(routeName), nullptr, parent), route_(routeName)
{
    setObjectName(QStringLiteral("comingSoonPage"));
    const std::optional<NavEntry> item = NavLookup::find(routeName);
    StateViewSpec spec;
    spec.icon = item ? item->icon : kFallbackIcon;
    spec.title = TextKey("common.soon");
    spec.text = TextKey("common.soon_text");
    spec.color = AppColors::primary;
    state_ = new StateView(std::move(spec));
    setScroll(false);
    setBody(state_);
}

QString ComingSoonPage::titleFor(const QString& routeName)
{
    return titleKeyFor(routeName).text();
}

TextKey ComingSoonPage::titleKeyFor(const QString& routeName)
{
    if (const std::optional<NavEntry> item = NavLookup::find(routeName))
        return TextKey(item->labelKey);
    return TextKey("common.soon");
}
