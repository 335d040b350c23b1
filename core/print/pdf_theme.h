// The fonts of a document: a regular and a bold family and the families that fill in the characters
// those lack (Arabic beside Latin). A default-made theme uses the system's default family.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class PdfTheme {
public:
    PdfTheme() = default;
    PdfTheme(QString regularFamily, QString boldFamily, QStringList fallbackFamilies);

    bool isDefault() const { return regular_.isEmpty(); }
    const QString& regularFamily() const { return regular_; }
    const QString& boldFamily() const { return bold_; }
    const QStringList& fallbackFamilies() const { return fallbacks_; }

    // A font of `sizePt` points; letter spacing in points.
    QFont font(double sizePt, bool bold, double letterSpacingPt = 0) const;

private:
    QString regular_;
    QString bold_;
    QStringList fallbacks_;
};
