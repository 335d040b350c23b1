// For a page that reloads on every change tick: subscribes when the page is made and ends
// the subscription when the page goes, so a page being torn down never reloads.
#pragma once

#include "core/api/data_sync.h"

#include <QObject>

#include <functional>

class DataSyncState {
public:
    // `load` is the page's own load routine; `page` bounds the subscription's life.
    DataSyncState(QObject* page, std::function<void()> load);

private:
    Subscription subscription_;
};
