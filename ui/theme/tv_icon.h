// An icon: a glyph of the icon font, given by its code point, in the regular or bold weight.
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

    constexpr char32_t codePoint() const { return codePoint_; }
    constexpr bool isBold() const { return bold_; }
    constexpr bool isNull() const { return codePoint_ == 0; }

    // The glyph as text, to be shown in `font()`.
    QString text() const;
    QFont font(qreal pixelSize) const;

    // The glyph at `pixelSize` in `color`, mirrored for a right-to-left direction.
    QPixmap pixmap(int pixelSize, const QColor& color, Qt::LayoutDirection direction = Qt::LeftToRight,
                   qreal devicePixelRatio = 1.0) const;
    // Paints the glyph centred in `rect`. In a right-to-left direction both the glyph and its
    // place inside `rect` are mirrored, so the result is the exact mirror of the other one.
    void paint(QPainter& painter, const QRectF& rect, int pixelSize, const QColor& color,
               Qt::LayoutDirection direction) const;

    constexpr bool operator==(const TvIcon&) const = default;

private:
    char32_t codePoint_ = 0;
    bool bold_ = false;
};
