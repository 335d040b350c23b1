// Answers a hostile back office gives: nested deep enough to crash a recursive reader, or larger
// than any answer should be.
#pragma once

#include <QByteArray>

namespace hostile {

// `{"success":true,"x":` + `depth` nested lists (objects with `objects`) + `}`.
inline QByteArray nested(int depth, bool objects = false)
{
    QByteArray body = "{\"success\":true,\"x\":";
    body.reserve(body.size() + qsizetype(depth) * (objects ? 6 : 2) + 4);
    for (int i = 0; i < depth; ++i)
        body += objects ? "{\"a\":" : "[";
    if (objects)
        body += "1";
    for (int i = 0; i < depth; ++i)
        body += objects ? "}" : "]";
    body += "}";
    return body;
}

// A success whose text field "x" makes the body `bytes` long or a little longer.
inline QByteArray padded(qint64 bytes)
{
    QByteArray body = "{\"success\":true,\"x\":\"";
    body += QByteArray(qsizetype(bytes), 'x');
    body += "\"}";
    return body;
}

} // namespace hostile
