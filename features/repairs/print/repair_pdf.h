// The PDF of one repair ticket in one of the shop's layouts ("regular", "thermal", "label"), built from the
// repairs_print answer. The same document paints on a printer and renders preview images.
#pragma once

#include "core/print/pdf_document.h"
#include "core/utils/json.h"

#include <QByteArray>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class RepairPdf {
public:
    RepairPdf() = delete;

    // The finished PDF. Throws PdfBuildError when the answer's field order is not a list or a symbol
    // cannot encode its content (Code 128 carries no Arabic).
    static QCoro::Task<QByteArray> build(Json payload, QString profile);
    // The laid-out document, for printing and previews; fails as build() does.
    static QCoro::Task<std::shared_ptr<PdfDocument>> document(Json payload, QString profile);
};
