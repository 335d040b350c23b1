#pragma once

#include "host/engine/engine_api.h"

// Registers the native plugins with the engine, each under its registration name.
void RegisterNativePlugins(TvEngineRef engine);
