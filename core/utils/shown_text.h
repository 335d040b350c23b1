// How much of a text a view lays out. A label, a chip or a painted row shows at most `kLine`
// characters and a long-text view at most `kBlock`: laying out text costs time in its length, so
// a name or a problem of megabytes from the service would otherwise stall the window for
// seconds or minutes. The cut never splits a surrogate pair.
#pragma once

#include <QString>

namespace ShownText {

inline constexpr qsizetype kLine = 4096;
inline constexpr qsizetype kBlock = 64 * 1024;

// `text` when it fits `kLine`, else its start ending with an ellipsis.
QString line(const QString& text);
// `text` when it fits `kBlock`, else its start, then `cutMark` on a line of its own.
QString block(const QString& text, const QString& cutMark);

} // namespace ShownText
