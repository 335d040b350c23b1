#pragma once

#include "core/platform/file_selector_plugin.h"

// File selection through Qt's file dialogs (the desktop's own where Qt has them).
class QtFileSelectorPlugin : public FileSelectorPlugin {
public:
    std::optional<QString> openFile(const Options& options) override;
    QStringList openFiles(const Options& options) override;
    std::optional<QString> saveFile(const Options& options) override;
    std::optional<QString> directory(const Options& options) override;

    // "Images (*.png *.jpg);;PDF (*.pdf)"
    static QString nameFilter(const QList<TypeGroup>& groups);
};
