// What the forced-update page shows and does, from its route argument {min, url, android, ios}.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

struct UpdatePageState {
    QString min;
    QString url;
    QString android;
    QString ios;

    // A missing or non-object argument gives empty texts.
    static UpdatePageState fromArgument(const Json& argument);

    // "v2.1.2 → v<min>".
    QString versionLine() const;
    // The button: the download address when there is one, else the support contact.
    QCoro::Task<> act() const;
};
