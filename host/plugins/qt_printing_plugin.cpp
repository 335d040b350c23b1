/*
 * Shows Qt's print dialog for a job and, once it is accepted, lets the caller's paint function
 * draw on the chosen printer.
 */
#include "host/plugins/qt_printing_plugin.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

PrintingPlugin::Outcome QtPrintingPlugin::print(const QString& jobName, const PaintDocument& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(jobName);
    if (dialog.exec() != QDialog::Accepted)
        return Outcome::Cancelled;
    // Documents place their own margins on the whole sheet.
    printer.setFullPage(true);
    // The check comes first, so paint is not run on an unusable printer.
    if (!printer.isValid() || !paint(printer))
        return Outcome::Failed;
    return Outcome::Printed;
}
