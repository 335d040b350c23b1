// What other areas use of staff and HR: the one "hr" endpoint and its error texts, the month key,
// the day and pay statuses with their colour groups, the store's attendance flag of the account,
// the device's position for a geo-fenced check-in, the HR route names, and the shared views (the
// section chips, the status badge, the month bar, the check-in card). Logic may include it: the
// views come as functions that make them, and nothing here holds a widget header.
#pragma once

#include "features/hr/hr_routes.h"
#include "features/hr/model/hr_api.h"
#include "features/hr/model/hr_location.h"
#include "features/hr/model/hr_month.h"
#include "features/hr/model/hr_state.h"
#include "features/hr/model/hr_status.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;
class TvColor;

// Pages only, below.

// The colour token of a status's group.
TvColor hrStatusColor(const QString& status);
// An `HrBadge`: the status's name under `prefix` (HrStatus::kDayPrefix or kPayPrefix) as a pill.
QWidget* hrBadge(const QString& status, const QString& prefix);
// An `HrSectionBar` on the section `current` ("team", "today", "payroll", "settings"); without
// `onTab` a chip other than team opens the HR board on its tab.
QWidget* hrSectionBar(const QString& current, std::function<void(const QString& key)> onTab = {});
// An `HrMonthBar` on the month of `month`; `onChanged` is given the first day of the month chosen.
QWidget* hrMonthBar(const QDate& month, std::function<void(QDate)> onChanged);
// An `AttendanceCard` that loads at once; `onLoaded` runs each time one of its loads has ended.
QWidget* attendanceCard(std::function<void()> onLoaded = {});
