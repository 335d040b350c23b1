// The icon of a store-card spec field or spec entry, by the icon name the service stores for it
// ("ph-star", "star"); the tag icon for any other name.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>

TvIcon specIcon(const QString& name);
