// Keys of cached pictures (QPixmapCache, a widget's kept picture), checked on every paint: the
// fields' bytes as they are, with a tag per kind of picture, not text formatted afresh each time.
#pragma once

#include <QString>

#include <cstring>
#include <type_traits>

template <typename... Fields>
QString pixmapKey(char16_t tag, const Fields&... fields)
{
    static_assert((std::is_trivially_copyable_v<Fields> && ...));
    constexpr size_t bytes = (sizeof(Fields) + ... + 0);
    QString key((1 + (bytes + 1) / 2), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    out[0] = tag;
    out[key.size() - 1] = 0; // the odd byte, if any, is always the same
    char* at = reinterpret_cast<char*>(out + 1);
    ((std::memcpy(at, &fields, sizeof(Fields)), at += sizeof(Fields)), ...);
    return key;
}
