// A new repair's draft as the form reads it back from the local store: made once from the stored
// map, with every value of an unexpected kind read as missing and the step kept to the form's four.
// The device password and the pattern stay sealed here; the form opens them.
#pragma once

#include "core/utils/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

struct RepairDraft {
    int step = 0;
    std::optional<Json> client;
    bool newClient = false;
    QString clientName;
    QString clientPhone;
    QString clientAddress;
    QString problem;
    QString faultType;
    QStringList extras;
    QString sealedPass;
    QString sealedPattern;
    QString serial;
    QString plate;
    QString vin;
    QString mileage;
    QString total;
    QString paid;
    QString cost;
    QString notes;
    std::optional<QDateTime> dueAt;
    std::optional<int> technician;
    QString status;
    QString payMethod;
    std::optional<int> warrantyDays;
    std::optional<Json> device;
    // The brand to pick again: -1 when the draft holds none, so that a device's only brand is not
    // picked by itself on a restore.
    int brand = -1;
    std::optional<int> model;

    static RepairDraft from(const Json& stored);
};
