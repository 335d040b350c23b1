// One application-wide change tick: bumped once writes to the service have paused, so that
// every open list and detail reloads without knowing which screen made the change.
#pragma once

#include "core/state/obs.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DataSync {
public:
    DataSync() = delete;

    static constexpr int kQuietMs = 350;

    // Endpoints whose successful writes change nothing that a list shows.
    static const QStringList& excludedEndpoints();

    // Starts at 0 and only grows, for the life of the process.
    static const Obs<int>& tick();

    // Called after each successful write or upload; the tick grows kQuietMs after the last one.
    static void changed(const QString& endpoint);
    // Whether a write was made and the tick has not yet grown for it.
    static bool pending();

    // Runs `callback` after every change of the tick until the subscription ends.
    static Subscription listen(std::function<void()> callback);
    // The same, ended also when `context` is destroyed.
    static Subscription listen(QObject* context, std::function<void()> callback);
};
