// What a view shows: a finished text (a name, a number, what the service sent), a key of the
// translation table with its "@name" placeholders, or pieces of both put together with `+`. A
// key is read in the language of the moment each time the text is asked for, so a view that
// keeps the UiText shows the new language after a switch.
#pragma once

#include "core/state/translation.h"
#include "core/utils/shown_text.h"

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
    UiText(const QString& text)
    {
        if (!text.isEmpty())
            pieces_.append(Piece{text, std::nullopt});
    }
    UiText(TextKey key) { pieces_.append(Piece{QString(), std::move(key)}); }
    // Spelled out at the call site: a finished QString or a TextKey.
    UiText(const char*) = delete;

    // The text in the current language, as much of it as a view lays out.
    QString text() const
    {
        QString out;
        for (const Piece& piece : pieces_)
            out += piece.key ? piece.key->text() : piece.text;
        return ShownText::line(out);
    }
    // Whether any piece is read from the table (and so changes with the language).
    bool isKeyed() const
    {
        for (const Piece& piece : pieces_)
            if (piece.key)
                return true;
        return false;
    }
    bool isEmpty() const { return pieces_.isEmpty(); }

    UiText& operator+=(const UiText& more)
    {
        pieces_.append(more.pieces_);
        return *this;
    }

private:
    struct Piece {
        QString text;
        std::optional<TextKey> key;
    };
    QList<Piece> pieces_;
};

inline UiText operator+(UiText a, const UiText& b)
{
    a += b;
    return a;
}
