/*
 * Ties a page's load routine to the change tick for as long as the page lives.
 */
#include "core/data/data_sync_state.h"

DataSyncState::DataSyncState(QObject* page, std::function<void()> load)
    : subscription_(DataSync::listen(page, std::move(load)))
{}
