/*
 * Lists the two notification routes with the page each one opens.
 */
#include "features/notifications/notifications_routes.h"

#include "features/notifications/list/notifications_page.h"
#include "features/notifications/settings/notification_settings_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> NotificationsRoutes::sectionRoutes()
{
    // Neither page takes anything from the JSON it is opened with. Each is made new and without a
    // parent, so whoever calls the builder must give it one.
    return {SectionRoute{QString::fromLatin1(kNotifications), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new NotificationsPage; }},
            SectionRoute{QString::fromLatin1(kSettings), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new NotificationSettingsPage; }}};
}
