// Saves an exported file (a report PDF, a spreadsheet) into the user's Downloads folder under a
// name that no file there has yet, and opens it with the system's default application.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

#include <qcoro/qcorotask.h>

class FileExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileExport {
public:
    FileExport() = delete;

    // The full path of the written file. `mimeType` is accepted and not used. Throws
    // FileExportError when the file cannot be written; an existing file is never replaced.
    static QCoro::Task<QString> deliver(QByteArray bytes, QString fileName, QString mimeType = {});

    // Downloads in the home folder (USERPROFILE, else HOME), else the system temporary folder.
    static QString targetFolder();
    // The name without folder separators, "..", control or reserved characters; never empty.
    static QString safeName(const QString& fileName);
    // Creates a new file in `folder` under the first free name of "name", "stem (2).ext", ...
    // and writes `bytes` to disk; gives its path.
    static QString writeUnique(const QString& folder, const QString& fileName, const QByteArray& bytes);
};
