// What a window shows in words: every text drawn when it paints (labels, buttons, painted views,
// the placeholders of empty fields), caught on a paint device that keeps the text runs instead of
// pixels; the whole text of each shown text line (a wrapped one is drawn a line at a time); the
// placeholders of shown line edits and the tooltips of shown widgets.
#pragma once

#include "ui/kit/paint/text_line.h"

#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSet>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

namespace page_test {

namespace visible_texts_detail {

class TextRuns : public QPaintEngine {
public:
    TextRuns() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { runs << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList runs;
};

class TextRunDevice : public QPaintDevice {
public:
    explicit TextRunDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable TextRuns engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
};

} // namespace visible_texts_detail

inline QStringList visibleTexts(QWidget* window)
{
    QSet<QString> seen;
    QStringList out;
    const auto keep = [&](const QString& text) {
        const QString t = text.trimmed();
        if (!t.isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    };
    visible_texts_detail::TextRunDevice device(window->size());
    window->render(&device);
    for (const QString& run : std::as_const(device.engine.runs))
        keep(run);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* line = qobject_cast<TextLine*>(w))
            keep(line->text());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            keep(edit->placeholderText());
        keep(w->toolTip());
    }
    return out;
}

} // namespace page_test
