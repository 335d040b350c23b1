// The application's sections: the one list the sidebar, the bottom bar, the More page's tiles
// and the shell route table all read, with the permission test of each.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QList>
#include <QString>

#include <functional>

class SessionService;

struct NavItem {
    QString route;
    QString labelKey;
    std::function<TvIcon()> icon;
    std::function<bool(const SessionService&)> visible;
};

// The fifteen sections in sidebar order, made once.
const QList<NavItem>& kNavItems();

// The sections that `session` may see, in list order; a new list on every call.
QList<NavItem> visibleNav(const SessionService& session);

// The three sections of the phone frame's bottom bar.
QList<NavItem> barSections(const SessionService& session);

// The section a shell route belongs to; "/dashboard" for any route outside every section.
QString sectionOf(const QString& route);

// Hands the list to the route tables (placeholder labels, section transitions).
void registerNavLookup();
