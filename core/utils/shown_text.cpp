#include "core/utils/shown_text.h"

namespace {

// The length of the start of `text` kept within `max`, not ending between the halves of a pair.
qsizetype cutAt(const QString& text, qsizetype max)
{
    qsizetype n = max;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return n;
}

} // namespace

QString ShownText::line(const QString& text)
{
    if (text.size() <= kLine)
        return text;
    return text.left(cutAt(text, kLine - 1)) + QChar(0x2026);
}

QString ShownText::block(const QString& text, const QString& cutMark)
{
    if (text.size() <= kBlock)
        return text;
    return text.left(cutAt(text, kBlock)) + QStringLiteral("\n\n") + cutMark;
}
