// The printed report: report sections on A4 landscape pages, each section from a new page, its
// figures as a table, then its tables and its explanations, under a header and above a footer on
// every page. Charts are not printed. The same document is written to a file or painted on a printer.
#pragma once

#include "core/print/pdf_document.h"
#include "features/reports/model/report_data.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct ReportPdfInput {
    QString currency;
    QString period; // the period as the service words it
    QList<ReportSection> sections;
    // None: the only section's title, or the text for all reports when there are several.
    std::optional<QString> title;
    QString store;
    QDateTime stamp; // the footer's time
    bool rtl = false;
};

class ReportPdf {
public:
    ReportPdf() = delete;

    static std::shared_ptr<PdfDocument> document(const ReportPdfInput& input);
    // Throws PdfBuildError when the writer fails.
    static QByteArray build(const ReportPdfInput& input);
    // "21.12.2026 09:05".
    static QString stampText(const QDateTime& at);
};
