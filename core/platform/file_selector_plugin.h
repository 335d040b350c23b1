#pragma once

#include "core/platform/native_plugin.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The system's file selection dialogs. Each call blocks until the dialog closes and
// gives none (or an empty list) when the user cancels.
class FileSelectorPlugin : public NativePlugin {
public:
    static constexpr const char* kName = "file_selector";

    struct TypeGroup {
        QString label;          // "Images"
        QStringList extensions; // without the dot: "png", "jpg"
    };

    struct Options {
        QString title;
        QString initialDirectory;
        QString suggestedName; // save dialog only
        QList<TypeGroup> acceptedTypes;
    };

    virtual std::optional<QString> openFile(const Options& options) = 0;
    virtual QStringList openFiles(const Options& options) = 0;
    virtual std::optional<QString> saveFile(const Options& options) = 0;
    virtual std::optional<QString> directory(const Options& options) = 0;
};
