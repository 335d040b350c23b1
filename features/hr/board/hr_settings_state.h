// What the attendance settings form holds between the service's answers, without a window: the
// store's switch, who checks in, the location fence, the time zone, the grace minutes and whether
// staff see their earnings. Made from one settings answer; the next answer makes a fresh one.
#pragma once

#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "core/utils/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class HrSettingsState {
public:
    static constexpr int kMinRadius = 30;
    static constexpr int kMaxRadius = 1000;
    static constexpr int kRadiusStep = 10;
    static constexpr int kDefaultGrace = 10;
    static constexpr const char* kDefaultZone = "Europe/Istanbul";

    HrSettingsState(const Json& settings, const QList<Json>& employees);

    // The zones offered in their order; a stored zone outside them comes last.
    static const QStringList& zones();
    QStringList offeredZones() const;
    // "America/New_York" reads "New York".
    static QString zoneLabel(const QString& zone);

    // The nearest 10-metre step of a slider position, within the bounds.
    static double radiusStep(double value);
    int radiusMetres() const;

    const QList<Json>& employees() const { return employees_; }
    static qint64 idOf(const Json& employee);
    bool isChosen(const Json& employee) const { return who.contains(idOf(employee)); }
    void choose(const Json& employee, bool chosen);
    // Every one chosen (the count of distinct ids equals the number of employees): "Clear all".
    bool allChosen() const;
    // Clears all when all are chosen, else chooses all.
    void toggleAll();
    // The employee's line under the name: the role, else the job, else "No login"; hourly pay
    // added. Read again in the language of the moment.
    static UiText subtitle(const Json& employee);

    // The save's body, in the service's order.
    Json body() const;
    // POST settings; the answer, or none after the error notice.
    QCoro::Task<std::optional<Json>> save();

    bool attOn = false;
    QSet<qint64> who;
    bool geoOn = false;
    bool showEarn = false;
    double radius = kMinRadius;
    QString tz;
    // The three fields' texts, as the form's fields keep them.
    Obs<QString> lat;
    Obs<QString> lng;
    Obs<QString> grace;
    bool saving = false;

private:
    QList<Json> employees_;
};
