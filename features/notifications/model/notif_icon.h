// The icon of a notification type, shared by the inbox's rows and the notification settings.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>

TvIcon notifIcon(const QString& type);
