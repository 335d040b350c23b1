// A flat icon button inside a field (a password's eye, a search's clear): one glyph of the
// icon font in a token colour, a round hover fill, keyboard-reachable only when asked.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QAbstractButton>

class GlyphButton : public QAbstractButton {
    Q_OBJECT
public:
    GlyphButton(TvIcon icon, int iconSize, TvColor color, QWidget* parent = nullptr);

    TvIcon glyph() const { return glyph_; }
    void setGlyph(TvIcon icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TvIcon glyph_;
    int iconSize_;
    TvColor color_;
    bool hovered_ = false;
};
