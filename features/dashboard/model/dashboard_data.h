// The dashboard answer, read once when it arrives: repair counts per status, the newest repairs
// as the repair list's rows, today's figures, the month's money, the spare parts running low, the
// get-started checklist and the service's announcements. Every key read has its default, so an
// empty answer is a dashboard of zeros with no optional card.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One message of the service, shown until the user dismisses it on this computer.
struct DashboardAnnouncement {
    qint64 id = 0; // 0 when absent
    QString title;
    QString message;
    QString level; // "warning" and "success" have their colours; anything else is info
    QString linkText;
    QString linkUrl; // empty: no link button

    static DashboardAnnouncement from(const Json& item);
    bool operator==(const DashboardAnnouncement&) const = default;
};

// The month's money figures; the currency is empty when the answer names none.
struct DashboardFinance {
    double revenue = 0;
    double profit = 0;
    double expenses = 0;
    double outstanding = 0;
    QString currency;

    static DashboardFinance from(const Json& finance);
    bool operator==(const DashboardFinance&) const = default;
};

// The six steps of the get-started checklist, in their order; a step is done only when the
// answer holds the JSON value true for it.
struct DashboardOnboarding {
    static constexpr int kSteps = 6;
    static const std::array<const char*, kSteps>& steps();

    std::array<bool, kSteps> done{};

    static DashboardOnboarding from(const Json& onboarding);
    bool isDone(const QString& step) const;
    int doneCount() const;
    bool operator==(const DashboardOnboarding&) const = default;
};

struct DashboardToday {
    qint64 received = 0;
    qint64 dueToday = 0;
    bool operator==(const DashboardToday&) const = default;
};

struct DashboardData {
    // Status code (and "overdue") to count; an absent code counts 0.
    QMap<QString, qint64> counts;
    QList<Json> latest;
    std::optional<DashboardOnboarding> onboarding;
    std::optional<DashboardFinance> finance;
    qint64 lowStock = 0;
    // Every announcement of the answer, in its order, dismissed ones too.
    QList<DashboardAnnouncement> announcements;
    DashboardToday today;
    // The client's cached copy, given while the service cannot be reached.
    bool offline = false;

    static DashboardData from(const Json& answer);
    qint64 count(const QString& code) const { return counts.value(code, 0); }
};
