// A flat text button: a label, optionally an icon before it, in a token colour, with a faint
// pill under the pointer, while pressed and while focused. Dialog actions and "see more" links.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/tv_color.h"
#include "ui/theme/tv_icon.h"

#include <QAbstractButton>
#include <QFont>

#include <optional>

class TextButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kPadding = 12;
    static constexpr int kIconSize = 18;
    static constexpr int kIconGap = 8;

    // In the label-large text style.
    TextButton(const UiText& text, TvColor color, QWidget* parent = nullptr);

    // A key is read again when the language changes.
    void setText(const UiText& text);

    TvColor color() const { return color_; }
    // The pill's colour; the label's own colour unless set.
    TvColor fillColor() const { return fill_.value_or(color_); }
    void setFillColor(TvColor color);

    TvIcon glyph() const { return glyph_; }
    // Shown before the label, in the label's colour; a null icon shows none.
    void setGlyph(TvIcon icon);

    QFont labelFont() const { return font_; }
    void setLabelFont(const QFont& font);
    void setWeight(QFont::Weight weight);

    // Space on each side of the content.
    void setHorizontalPadding(int padding);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void changed_();

    UiText source_;
    TvColor color_;
    std::optional<TvColor> fill_;
    TvIcon glyph_;
    QFont font_;
    int padding_ = kPadding;
};
