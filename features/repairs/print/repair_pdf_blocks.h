// The blocks of a repair ticket, receipt or label, in the order and with the labels the service gives,
// as one column of document content.
#pragma once

#include "core/print/pdf_node.h"
#include "core/utils/json.h"
#include "features/repairs/print/repair_print_settings.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class RepairPdfBlocks {
public:
    // The block keys in print order: `field_order` as texts, or the keys of the layout's `fields`.
    // Throws PdfBuildError when `field_order` is there but not a list.
    static QStringList order(const Json& payload, const RepairPrintSettings& settings);

    // Throws PdfBuildError when a symbol cannot encode its content.
    static PdfNodePtr column(const Json& payload, const QString& profile, const RepairPrintSettings& settings,
                             const std::optional<QImage>& logo);
};
