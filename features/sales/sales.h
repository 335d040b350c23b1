// What other areas use of the point of sale: its route names and the sale receipt (the sales
// history prints and shares a sale or one of its returns).
#pragma once

#include "features/sales/receipt_pdf.h"
#include "features/sales/sales_routes.h"
