// The notification inbox's and the notification settings' route names on the shell's navigator.
#pragma once

#include <QList>

struct SectionRoute;

class NotificationsRoutes {
public:
    NotificationsRoutes() = delete;

    static constexpr const char* kNotifications = "/notifications";
    static constexpr const char* kSettings = "/settings/notifications";

    static QList<SectionRoute> sectionRoutes();
};
