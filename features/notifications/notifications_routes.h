// The notification inbox's route name on the shell's navigator; its page is still to come.
#pragma once

class NotificationsRoutes {
public:
    NotificationsRoutes() = delete;

    static constexpr const char* kNotifications = "/notifications";
};
