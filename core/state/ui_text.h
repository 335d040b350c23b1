// What a view shows: a finished text (a name, a number, what the service sent) or a key of the
// translation table with its "@name" placeholders. A key is read in the language of the moment
// each time it is asked for, so a view that keeps the key shows the new language after a switch.
#pragma once

#include "core/state/translation.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct TextKey {
    using Params = QList<std::pair<QString, QString>>;

    explicit TextKey(const char* name, Params values = {}) : key(QString::fromLatin1(name)), params(std::move(values))
    {}
    explicit TextKey(QString name, Params values = {}) : key(std::move(name)), params(std::move(values)) {}

    QString text() const { return params.isEmpty() ? tx(key) : tx(key, params); }
    bool operator==(const TextKey& other) const = default;

    QString key;
    // Data, fixed when the key is given; only the key's own text follows the language.
    Params params;
};

class UiText {
public:
    UiText() = default;
    UiText(const QString& text) : text_(text) {}
    UiText(TextKey key) : key_(std::move(key)) {}
    // Spelled out at the call site: a finished QString or a TextKey.
    UiText(const char*) = delete;

    // The text in the current language.
    QString text() const { return key_ ? key_->text() : text_; }
    bool isKeyed() const { return key_.has_value(); }
    const std::optional<TextKey>& key() const { return key_; }
    bool isEmpty() const { return !key_ && text_.isEmpty(); }

private:
    QString text_;
    std::optional<TextKey> key_;
};
