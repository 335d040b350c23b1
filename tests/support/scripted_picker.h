// The platform's file dialog in tests: every open dialog answers with what the test put in
// `answer` (none: cancelled), and the picker remembers how often and with what it was asked.
#pragma once

#include "core/platform/file_selector_plugin.h"

class ScriptedPicker : public FileSelectorPlugin {
public:
    std::optional<QString> answer;
    int calls = 0;
    Options asked;

    std::optional<QString> openFile(const Options& options) override
    {
        ++calls;
        asked = options;
        return answer;
    }
    QStringList openFiles(const Options&) override { return {}; }
    std::optional<QString> saveFile(const Options&) override { return std::nullopt; }
    std::optional<QString> directory(const Options&) override { return std::nullopt; }
};
