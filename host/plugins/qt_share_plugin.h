#pragma once

#include "core/platform/share_plugin.h"

#include <functional>

// Linux has no share sheet: a file is saved under a name of its own in the download
// folder and shown in the file manager, and a text goes to the clipboard.
class QtSharePlugin : public SharePlugin {
public:
    using Reveal = std::function<void(const QString& path)>;

    // An empty folder means the user's download folder.
    explicit QtSharePlugin(QString folder = {}, Reveal reveal = revealInFileManager);

    Result shareFile(const QByteArray& bytes, const QString& fileName, const QString& mimeType) override;
    Result shareText(const QString& text, const QString& subject) override;

    // A path in the folder that no file holds yet: "report.pdf", "report (1).pdf", ...
    static QString freePath(const QString& folder, const QString& fileName);
    // Selects the file in the desktop's file manager, else opens its folder.
    static void revealInFileManager(const QString& path);

private:
    QString folder_;
    Reveal reveal_;
};
