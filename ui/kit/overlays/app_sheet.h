// Every bottom sheet of the application opens through `showAppSheet`: above everything, over
// a dimmed barrier, on a card-coloured surface with a drag handle and rounded top corners.
// The task completes with the value the sheet closed with (`AppOverlay::close`), or with none
// when it was dismissed (barrier tap, drag down, back).
#pragma once

#include "ui/kit/overlays/app_overlay.h"
#include "ui/nav/navigator.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <optional>

struct SheetOptions {
    // How tall the sheet is, as a share of the window's height.
    enum class Height {
        Fit,       // as tall as its content, up to the whole window (or `maxFraction`)
        Fraction,  // exactly `fraction`
        Draggable, // opens at `initial`, dragged between `min` and `max`; below `min` closes
    };
    Height height = Height::Fit;
    qreal fraction = 1.0;
    std::optional<qreal> maxFraction;
    qreal initial = 0.9;
    qreal min = 0.5;
    qreal max = 0.95;
    // The widest the sheet gets on a wide window.
    int maxWidth = 640;

    static SheetOptions fit(std::optional<qreal> maxFraction = std::nullopt)
    {
        SheetOptions o;
        o.maxFraction = maxFraction;
        return o;
    }
    static SheetOptions fixed(qreal fraction)
    {
        SheetOptions o;
        o.height = Height::Fraction;
        o.fraction = fraction;
        return o;
    }
    static SheetOptions draggable(qreal initial, qreal min, qreal max)
    {
        SheetOptions o;
        o.height = Height::Draggable;
        o.initial = initial;
        o.min = min;
        o.max = max;
        return o;
    }
};

// The surface around a sheet's content.
class SheetFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandleZone = 24;
    static constexpr int kTopRadius = 26;
    // A drag down of this share of the sheet's height dismisses a sheet that is not draggable.
    static constexpr qreal kDismissShare = 0.3;

    SheetFrame(QWidget* content, SheetOptions options, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    const SheetOptions& options() const { return options_; }
    // The current share of the window for a draggable sheet.
    qreal extent() const { return extent_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int areaHeight_() const;
    void dismiss_();

    QPointer<QWidget> content_;
    SheetOptions options_;
    qreal extent_;
    bool dragging_ = false;
    qreal dragStartY_ = 0;
    QRect restGeometry_;
    qreal startExtent_ = 0;
};

OverlayOptions appSheetOverlay();

namespace app_overlay_detail {
template <class T>
QCoro::Task<std::optional<T>> nothing()
{
    co_return std::nullopt;
}
} // namespace app_overlay_detail

template <class T = std::any>
QCoro::Task<std::optional<T>> showAppSheet(QWidget* sheet, SheetOptions options = {})
{
    Navigator* nav = AppOverlay::navigator();
    if (!nav) {
        delete sheet;
        return app_overlay_detail::nothing<T>();
    }
    return nav->showOverlay<T>(new SheetFrame(sheet, options), appSheetOverlay());
}
