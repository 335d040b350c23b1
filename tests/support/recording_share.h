// A share plugin that records the texts it was handed and answers with the status a test sets
// (Copied is what a system without a share sheet answers).
#pragma once

#include "core/platform/share_plugin.h"

#include <QStringList>

class RecordingShare : public SharePlugin {
public:
    QStringList texts;
    Status answer = Status::Shared;

    Result shareFile(const QByteArray&, const QString&, const QString&) override { return {}; }
    Result shareText(const QString& text, const QString&) override
    {
        texts << text;
        return {answer, {}};
    }
};
