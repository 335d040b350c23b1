// The page of a route whose screen is not there: the section's label as title when the route
// is a section, and a note that the screen is coming.
#pragma once

#include "ui/kit/layout/page_scaffold.h"
#include "ui/theme/app_icons.h"

#include <QString>

class StateView;

class ComingSoonPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr TvIcon kFallbackIcon = AppIcons::rocketLaunch;

    explicit ComingSoonPage(const QString& routeName, QWidget* parent = nullptr);

    const QString& routeName() const { return route_; }
    StateView* stateView() const { return state_; }

    // The section's translated label, or the "coming soon" text for a route that is no section.
    static QString titleFor(const QString& routeName);
    // Its key: the title follows the language.
    static TextKey titleKeyFor(const QString& routeName);

private:
    QString route_;
    StateView* state_ = nullptr;
};
