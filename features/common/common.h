// What other areas use of the shared screens: the coming-soon page, the language pill and the
// language and theme sheets, the support channel sheet and the WhatsApp mode dialog.
#pragma once

#include "features/common/coming_soon_page.h"
#include "features/common/language_sheet.h"
#include "features/common/support_channel_sheet.h"
#include "features/common/theme_sheet.h"
#include "features/common/whatsapp_mode_dialog.h"
