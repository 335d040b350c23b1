// A share plugin that records the texts and files it was handed and answers with the status a test
// sets (Copied is what a system without a share sheet answers for a text).
#pragma once

#include "core/platform/share_plugin.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class RecordingShare : public SharePlugin {
public:
    struct File {
        QByteArray bytes;
        QString name;
        QString mimeType;
    };
    QStringList texts;
    QList<File> files;
    Status answer = Status::Shared;

    Result shareFile(const QByteArray& bytes, const QString& name, const QString& mimeType) override
    {
        files.append({bytes, name, mimeType});
        return {answer, {}};
    }
    Result shareText(const QString& text, const QString&) override
    {
        texts << text;
        return {answer, {}};
    }
};
