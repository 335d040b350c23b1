// The product's mark and word mark. Always left to right, also in Arabic.
#pragma once

#include "ui/kit/paint/tv_mark_painter.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class AppLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kFirst = "Tolva";
    static constexpr const char* kSecond = "ren";
    static constexpr quint32 kSecondOnDark = 0xFF17A06A;

    explicit AppLogo(int size = 40, bool showText = true, bool showMark = true, QColor color = Qt::white,
                     std::optional<qreal> textSize = std::nullopt, QWidget* parent = nullptr);

    int markSize() const { return size_; }
    bool showsMark() const { return !showText_ || showMark_; }
    bool showsText() const { return showText_; }
    // The letter size of the word mark: `textSize`, or 0.62 of the mark's side.
    qreal letterSize() const { return textSize_.value_or(0.62 * size_); }
    // The gap between mark and word mark when both show.
    qreal gap() const { return 0.3 * size_; }
    // The colour of the last three letters: lime after a light first part, else a deep green.
    QColor secondColor() const;
    // Where the mark and the word mark land inside the widget.
    QRectF markArea() const;
    QRectF wordArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Relative luminance of an sRGB colour (0 black, 1 white).
    static qreal luminance(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font_(int weight) const;
    qreal wordWidth_() const;

    int size_;
    bool showText_;
    bool showMark_;
    QColor color_;
    std::optional<qreal> textSize_;
    TvMarkPainter mark_;
};
