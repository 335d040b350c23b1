// The icons of the saved links: a category's, and the one a host shows for its service.
#pragma once

#include "features/links/model/link_records.h"
#include "ui/theme/tv_icon.h"

// "other", and any category outside the seven, share one icon.
TvIcon linkCatIcon(const QString& cat);
// The service's own icon, or the generic link icon for a host of no listed service.
TvIcon hostIcon(const QString& host);
