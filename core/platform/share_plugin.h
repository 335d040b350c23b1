#pragma once

#include "core/platform/native_plugin.h"

#include <QByteArray>
#include <QString>

// Hands a file or a text on to other applications. Where the system has no share
// sheet, a file is saved and shown in the file manager and a text is copied.
class SharePlugin : public NativePlugin {
public:
    static constexpr const char* kName = "share";

    enum class Status {
        Shared,
        Saved,
        Copied,
        Failed
    };
    struct Result {
        Status status = Status::Failed;
        QString savedPath; // where a saved file went
    };

    virtual Result shareFile(const QByteArray& bytes, const QString& fileName, const QString& mimeType) = 0;
    virtual Result shareText(const QString& text, const QString& subject) = 0;
};
