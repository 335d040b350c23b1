// The small pieces of the device detail: a state chip, a label and value line of the money
// card, one spec, and the device's photo.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class TextLine;

// A pill outlined and tinted in its colour, an optional icon and a bold label.
class TradingChip : public QWidget {
    Q_OBJECT
public:
    TradingChip(const UiText& label, TvColor color, std::optional<TvIcon> icon = std::nullopt,
                QWidget* parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TvColor color_;
    TextLine* label_;
};

// How a money line's value shows: large, bold, struck through, in a colour of its own.
struct TradingLineLook {
    bool big = false;
    bool bold = false;
    bool strike = false;
    std::optional<TvColor> color;
};

// A label taking the free width, then the value, left to right.
class TradingLine : public QWidget {
    Q_OBJECT
public:
    using Look = TradingLineLook;

    TradingLine(const UiText& label, const QString& value, Look look = {}, QWidget* parent = nullptr);

    QString labelText() const;
    QString valueText() const;
    const Look& look() const { return look_; }
    QColor valueColor() const;

private:
    Look look_;
    TextLine* label_;
    TextLine* value_;
};

// One spec: its icon, the label small and muted, the value in bold.
class SpecBox : public QWidget {
    Q_OBJECT
public:
    SpecBox(TvIcon icon, const QString& label, const QString& value, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The device's photo covering a box of a fixed aspect with rounded corners, or the device icon
// on the card colour while there is none.
class DevicePhoto : public QWidget {
    Q_OBJECT
public:
    DevicePhoto(qreal radius, qreal aspect, QWidget* parent = nullptr);

    void load(const QString& url);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    qreal aspect_;
    QImage image_;
};
