// A text painted in a colour token read at paint time: one line cut with an ellipsis, or
// wrapped up to a number of lines, the last one cut. Given a key, it reads it again when the
// language changes.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

// `text` wrapped at word boundaries into lines of `width`, at most `maxLines`; the last one
// takes the rest of the text, cut with an ellipsis.
QStringList wrapTextLines(const QString& text, const QFont& font, int width, int maxLines);

class TextLine : public QWidget {
    Q_OBJECT
    // Readable from outside the code, as a label's text is (accessibility, the display test).
    Q_PROPERTY(QString text READ text)
public:
    TextLine(const UiText& text, const QFont& font, TvColor color, QWidget* parent = nullptr);

    void setText(const UiText& text);
    // The text as shown now, in the current language.
    QString text() const { return text_; }
    const UiText& source() const { return source_; }
    // The font the text is drawn in (kept apart from the widget's own font, which style
    // sheets may reset).
    void setFont(const QFont& font);
    QFont textFont() const { return font_; }
    void setColor(TvColor color);
    TvColor color() const { return color_; }
    // 1 (the default) keeps one line; more lets the text wrap to that many lines.
    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }
    // Line height as a multiple of the font size; 0 keeps the font's own.
    void setLineHeight(qreal factor);
    // Alignment along the line: leading (the default), centre or trailing.
    void setAlignment(Qt::Alignment alignment);
    // Keeps the text left to right in every language (numbers, codes).
    void setForceLtr(bool ltr);

    // The text as it is drawn in `width`: the lines, the last one cut when it overflows.
    QStringList linesFor(int width) const;
    bool isElided(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal lineStep_() const;
    void show_(const QString& text);
    // Drops the cached lines; any change that can move the text calls it.
    void relayout_();

    UiText source_;
    QString text_;
    QFont font_;
    TvColor color_;
    int maxLines_ = 1;
    qreal lineHeight_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeading;
    bool forceLtr_ = false;
    // Elision and wrapping are costly and asked for by every heightForWidth and paint: the lines
    // for the last width are kept until the text, the font, the line count or the width changes.
    mutable int cachedWidth_ = 0;
    mutable bool cached_ = false;
    mutable QStringList cachedLines_;
};
