// The title of an intake step with its optional muted line.
#pragma once

#include "core/state/ui_text.h"

class QWidget;

QWidget* stepHeader(const UiText& title, const UiText& sub = {});
