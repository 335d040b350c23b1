// What a probe of one endpoint saw, for the connection check.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <optional>

// Whitespace runs made one blank, trimmed, cut to `max` characters followed by "…".
QString squeezedText(const QString& text, int max);

struct RawResult {
    QString url;               // after redirects, or the address attempted
    std::optional<int> status; // none when no answer came
    std::optional<QString> contentType;
    qint64 ms = 0;
    QString body; // empty on failure
    std::optional<Json> json;
    std::optional<QString> error; // none when an answer came
    bool redirected = false;

    QString snippet() const { return squeezedText(body, 400); }
};
