// The theme mode sheet: light, dark or following the system. A choice goes to ThemeService,
// which stores it and restarts the interface when the dark flag flips.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The modes offered, in order.
const QStringList& kThemeModes();

TvIcon themeIcon(const QString& mode);

// Applies a chosen mode; nothing when it is the stored one.
void applyThemeMode(const QString& mode);

QCoro::Task<> showThemeSheet();
