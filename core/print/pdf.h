// The document builder in one include: pages and content flowing over pages, text with a run
// direction, rows, columns, tables, images, QR and Code 128 symbols, embedded TrueType fonts.
#pragma once

#include "core/print/pdf_box.h"
#include "core/print/pdf_build_error.h"
#include "core/print/pdf_document.h"
#include "core/print/pdf_flex.h"
#include "core/print/pdf_flow.h"
#include "core/print/pdf_image_box.h"
#include "core/print/pdf_node.h"
#include "core/print/pdf_symbol.h"
#include "core/print/pdf_table.h"
#include "core/print/pdf_text.h"
#include "core/print/pdf_text_block.h"
#include "core/print/pdf_theme.h"
#include "core/print/pdf_units.h"
