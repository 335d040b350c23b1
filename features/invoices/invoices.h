// What other areas use of the invoices: the route names, to open an invoice of a repair or of a
// sold device. Free of widgets, so that logic may name the routes too.
#pragma once

#include "features/invoices/invoices_routes.h"
