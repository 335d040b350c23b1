// The widget style of the application: Fusion, which draws from the palette the theme sets, with
// the check box drawn in the theme's shapes: a rounded box, filled and ticked when checked.
#pragma once

#include <QProxyStyle>

#include <optional>

class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    // Qt hands every new platform palette to the style before the application's own palette
    // is laid over it; this is the last one seen, dark or not, or none before the first.
    static std::optional<bool> platformPaletteDark();

    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
