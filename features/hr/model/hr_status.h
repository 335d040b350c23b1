// The statuses the service reports for a worker's day and for a month's pay, shown through a
// translation key of a prefix and the value, and coloured by their group. The groups are the
// theme's success, primary, warning, danger and info colours; every value the tables do not
// hold, the empty one included, is muted.
#pragma once

#include <QString>

enum class HrTone {
    success,
    primary,
    warning,
    danger,
    info,
    muted,
};

class HrStatus {
public:
    HrStatus() = delete;

    // Day and attendance statuses ("hr.st.absent"), pay statuses ("hr.pay_st_paid").
    static constexpr const char* kDayPrefix = "hr.st.";
    static constexpr const char* kPayPrefix = "hr.pay_st_";

    // The group of a day or pay status.
    static HrTone tone(const QString& status);
    // The key that names `status` under `prefix`.
    static QString key(const QString& prefix, const QString& status) { return prefix + status; }
};
