// What other areas use of the debts: the route names and the payment sheet, which any account
// that takes payments opens with its own endpoint, id key, title and owed label.
#pragma once

#include "features/debts/account/pay_sheet.h"
#include "features/debts/debts_routes.h"
