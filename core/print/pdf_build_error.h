// A document that cannot be made (content a symbol cannot encode, a malformed layout, a writer
// failure). message() is meant for the person who asked for the document, in their language;
// what() keeps the technical reason, the barcode library's own words among them, for the log.
#pragma once

#include <QList>
#include <QString>

#include <stdexcept>
#include <utility>

class PdfBuildError : public std::runtime_error {
public:
    using Params = QList<std::pair<QString, QString>>;

    // `key` names the text shown, with its "@name" values; `detail` is the technical reason.
    PdfBuildError(QString key, Params params, const QString& detail);

    // The content of a symbol it cannot encode ("print.err_symbol").
    static PdfBuildError symbol(const QString& symbology, const QString& content, const QString& detail);
    // A layout the engine cannot read ("print.err_layout").
    static PdfBuildError layout(const QString& detail);
    // Anything else of the making ("print.err_build").
    static PdfBuildError build(const QString& detail);

    // The key's text in the current language; the detail where no table holds the key.
    QString message() const;
    const QString& key() const { return key_; }
    QString detail() const { return QString::fromUtf8(what()); }

private:
    QString key_;
    Params params_;
};
