// An icon: a glyph of the icon font, given by its code point, in the regular or bold weight, and
// whether it has a direction (an arrow, a chevron): only such an icon mirrors in right to left.
// Call sites take theirs by name from the catalogue, AppIcons (ui/theme/app_icons.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

class TvIcon {
public:
    constexpr TvIcon() = default;
    constexpr explicit TvIcon(char32_t codePoint, bool bold = false) : codePoint_(codePoint), bold_(bold) {}
    static constexpr TvIcon regular(char32_t codePoint) { return TvIcon(codePoint, false); }
    static constexpr TvIcon bold(char32_t codePoint) { return TvIcon(codePoint, true); }
    // The same glyph, marked as pointing somewhere, so that it mirrors in right to left.
    constexpr TvIcon directed() const
    {
        TvIcon icon = *this;
        icon.directed_ = true;
        return icon;
    }

    constexpr char32_t codePoint() const { return codePoint_; }
    constexpr bool isBold() const { return bold_; }
    constexpr bool isNull() const { return codePoint_ == 0; }
    constexpr bool isDirected() const { return directed_; }
    // Whether the glyph is drawn mirrored in `direction`.
    constexpr bool mirrorsIn(Qt::LayoutDirection direction) const { return directed_ && direction == Qt::RightToLeft; }

    // The glyph as text, to be shown in `font()`.
    QString text() const;
    QFont font(qreal pixelSize) const;

    // The glyph at `pixelSize` in `color`, mirrored for a right-to-left direction when it is directed.
    QPixmap pixmap(int pixelSize, const QColor& color, Qt::LayoutDirection direction = Qt::LeftToRight,
                   qreal devicePixelRatio = 1.0) const;
    // Paints the glyph centred in `rect`. In a right-to-left direction its place inside `rect` is
    // mirrored, and a directed glyph too, so that one is the exact mirror of the other.
    void paint(QPainter& painter, const QRectF& rect, int pixelSize, const QColor& color,
               Qt::LayoutDirection direction) const;

    constexpr bool operator==(const TvIcon&) const = default;

private:
    char32_t codePoint_ = 0;
    bool bold_ = false;
    bool directed_ = false;
};
