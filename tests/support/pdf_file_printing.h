// Stands in for the print dialog: the user "chooses" a PDF printer writing to `path`. It keeps the
// job names it was given and paints the pages into that file, as a PDF writer (no Qt Widgets, so
// that controller tests may print too). The pages keep the sizes the document gives them.
#pragma once

#include "core/platform/printing_plugin.h"

#include <QPdfWriter>
#include <QString>
#include <QStringList>

class PdfFilePrinting : public PrintingPlugin {
public:
    QString path;
    QStringList jobs;

    Outcome print(const QString& jobName, const PaintDocument& paint) override
    {
        jobs << jobName;
        QPdfWriter printer(path);
        // The printing plugin's printer: high resolution, its page the whole sheet.
        printer.setResolution(1200);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setTitle(jobName);
        return paint(printer) ? Outcome::Printed : Outcome::Failed;
    }
};
