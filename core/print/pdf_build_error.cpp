/*
 * Carries two accounts of one failure: the technical detail goes into std::runtime_error as UTF-8,
 * while the translation key and its values wait beside it until message() looks the text up.
 */
#include "core/print/pdf_build_error.h"

#include "core/state/translation.h"

PdfBuildError::PdfBuildError(QString key, Params params, const QString& detail)
    : std::runtime_error(detail.toStdString()), key_(std::move(key)), params_(std::move(params))
{}

PdfBuildError PdfBuildError::symbol(const QString& symbology, const QString& content, const QString& detail)
{
    return PdfBuildError(QStringLiteral("print.err_symbol"),
                         {{QStringLiteral("symbol"), symbology}, {QStringLiteral("text"), content}}, detail);
}

PdfBuildError PdfBuildError::layout(const QString& detail)
{
    return PdfBuildError(QStringLiteral("print.err_layout"), {}, detail);
}

PdfBuildError PdfBuildError::build(const QString& detail)
{
    return PdfBuildError(QStringLiteral("print.err_build"), {}, detail);
}

QString PdfBuildError::message() const
{
    const QString text = tx(key_, params_);
    // A lookup that hands the key back unchanged counts as no text found.
    return text == key_ ? detail() : text;
}
