/*
 * Builds the codes a status choice offers by walking the fixed order of all() and dropping what
 * the field settings hide, so the result keeps that order. repairStatuses() only supplies the
 * session's settings.
 */
#include "features/repairs/model/repair_statuses.h"

#include "core/session/session_service.h"

const QStringList& RepairStatus::all()
{
    static const QStringList codes{QStringLiteral("pending"),   QStringLiteral("progress"),
                                   QStringLiteral("awaiting"),  QStringLiteral("ready"),
                                   QStringLiteral("rejected"),  QStringLiteral("unrepairable"),
                                   QStringLiteral("delivered"), QStringLiteral("cancelled")};
    return codes;
}

bool RepairStatus::hideable(const QString& code)
{
    return code == QLatin1String("awaiting") || code == QLatin1String("rejected")
           || code == QLatin1String("unrepairable");
}

QStringList repairStatusesFor(const Json& fieldShow, const QString& current)
{
    QStringList out;
    for (const QString& code : RepairStatus::all()) {
        // With "st_awaiting" false, a ticket in "ready" is offered seven codes, while one in
        // "awaiting" still gets all eight. Settings that are not an object hide nothing.
        if (RepairStatus::hideable(code) && code != current && fieldShow.is_object()) {
            const auto it = fieldShow.find("st_" + code.toStdString());
            if (it != fieldShow.end() && it->is_boolean() && !it->get<bool>())
                continue;
        }
        out << code;
    }
    return out;
}

QStringList repairStatuses(const QString& current)
{
    const SessionService* session = SessionService::I();
    // Without a session the empty object hides nothing.
    return repairStatusesFor(session ? session->fieldShow() : Json::object(), current);
}
