/*
 * Breaks a text into the lines that fit a width and paints them one `lineStep_` apart.
 * `heightForWidth`, `isElided` and `paintEvent` ask `linesFor` for the same lines, so the height
 * reserved for a width matches what is drawn in it. That cache is keyed by width alone, so changes
 * of text, font or line count must drop it through `relayout_`; colour, alignment and line height
 * leave the breaks as they are. New texts pass through `show_`, whether they come from `setText`
 * or from a language change.
 */
#include "ui/kit/paint/text_line.h"

#include "core/utils/bidi.h"
#include "core/utils/shown_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

TextLine::TextLine(const UiText& text, const QFont& font, TvColor color, QWidget* parent)
    : QWidget(parent), source_(text), text_(text.text()), font_(font), color_(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLine::setText(const UiText& text)
{
    // Kept even when the shown text stays the same: a later language change reads from the new
    // source.
    source_ = text;
    show_(text.text());
}

void TextLine::show_(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    relayout_();
    updateGeometry();
    update();
}

void TextLine::relayout_()
{
    cached_ = false;
    cachedLines_.clear();
}

void TextLine::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A font, style or direction change may move the text; a cache kept across it would lie.
    relayout_();
    // Only a keyed source can read differently in another language; `show_` returns early if the
    // words did not change.
    if (event->type() == QEvent::LanguageChange && source_.isKeyed())
        show_(source_.text());
}

void TextLine::setFont(const QFont& font)
{
    font_ = font;
    relayout_();
    updateGeometry();
    update();
}

void TextLine::setColor(TvColor color)
{
    color_ = color;
    update();
}

void TextLine::setMaxLines(int lines)
{
    maxLines_ = std::max(1, lines);
    QSizePolicy sp = sizePolicy();
    sp.setHeightForWidth(maxLines_ > 1);
    // A fixed height would hold a wrapping text to the one line of its size hint.
    sp.setVerticalPolicy(maxLines_ > 1 ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    setSizePolicy(sp);
    relayout_();
    updateGeometry();
}

void TextLine::setLineHeight(qreal factor)
{
    lineHeight_ = factor;
    updateGeometry();
}

void TextLine::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void TextLine::setForceLtr(bool ltr)
{
    forceLtr_ = ltr;
    relayout_();
    update();
}

qreal TextLine::lineStep_() const
{
    const QFontMetricsF fm(font_);
    // A 14 px font with factor 1.5 asks for 21 px, but never gets less than the font's own height,
    // so lines cannot overlap. A font sized in points has a pixel size of -1 and falls back to
    // that height.
    return lineHeight_ > 0 ? std::max(fm.height(), font_.pixelSize() * lineHeight_) : fm.height();
}

QStringList wrapTextLines(const QString& text, const QFont& font, int width, int maxLines)
{
    const QFontMetricsF fm(font);
    QStringList lines;
    QTextLayout layout(ShownText::line(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        // With `maxLines` 3 this is reached when two lines are stored. `simplified` turns line
        // breaks in the rest into spaces, so it stays on one line.
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes the rest of the text, cut with an ellipsis.
            lines << fm.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        // Drops the space the line was broken at, which would shift centred or trailing text.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList TextLine::linesFor(int width) const
{
    if (cached_ && cachedWidth_ == width)
        return cachedLines_;
    const QFontMetricsF fm(font_);
    QStringList lines;
    // Without a usable width the text is measured against its own length plus 1, so nothing is
    // cut.
    if (maxLines_ == 1 || width <= 0) {
        lines << fm.elidedText(text_, Qt::ElideRight, width > 0 ? width : fm.horizontalAdvance(text_) + 1);
    } else {
        lines = wrapTextLines(text_, font_, width, maxLines_);
        if (lines.isEmpty())
            lines << QString();
    }
    cachedWidth_ = width;
    cachedLines_ = lines;
    cached_ = true;
    return lines;
}

bool TextLine::isElided(int width) const
{
    const QStringList lines = linesFor(width);
    return !lines.isEmpty() && lines.constLast().endsWith(QChar(0x2026));
}

QSize TextLine::sizeHint() const
{
    const QFontMetricsF fm(font_);
    // The extra pixel keeps rounding from cutting a text that just fits: an advance of 80.2 gives
    // 82.
    return QSize(int(std::ceil(fm.horizontalAdvance(text_))) + 1, int(std::ceil(lineStep_())));
}

QSize TextLine::minimumSizeHint() const
{
    const QFontMetricsF fm(font_);
    return QSize(int(std::ceil(fm.horizontalAdvance(QStringLiteral("…")))) + 1, int(std::ceil(lineStep_())));
}

int TextLine::heightForWidth(int width) const
{
    // Rounded up once, after multiplying: three lines of 19.5 give 59, not 60.
    return int(std::ceil(lineStep_() * linesFor(width).size()));
}

void TextLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font_);
    p.setPen(color_.color());
    const Qt::LayoutDirection dir = forceLtr_ ? Qt::LeftToRight : layoutDirection();
    const qreal step = lineStep_();
    const QFontMetricsF fm(font_);
    // Half of the added line height goes above the glyphs: a step of 24 with a font height of 18
    // leaves 3 on each side.
    const qreal lead = (step - fm.height()) / 2.0;
    const QStringList lines = linesFor(width());
    qreal y = 0;
    for (const QString& line : lines) {
        const QRectF r(0, y + lead, width(), fm.height());
        // Leading and trailing become a real left or right here; `AlignAbsolute` below keeps a
        // right-to-left line from being mirrored a second time.
        const Qt::Alignment h = QStyle::visualAlignment(dir, alignment_ & Qt::AlignHorizontal_Mask);
        QTextOption option(h | Qt::AlignAbsolute | Qt::AlignVCenter);
        option.setTextDirection(forceLtr_ ? Qt::LeftToRight : textDirection(line, dir));
        option.setWrapMode(QTextOption::NoWrap);
        p.drawText(r, line, option);
        y += step;
    }
}
