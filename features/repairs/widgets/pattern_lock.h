// Screen-lock patterns on screen. The grid is never mirrored: dot 0 is the top-left dot in
// right-to-left layouts too, as the customer drew it on the device.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class KitTween;
class QGraphicsOpacityEffect;
class TextButton;

// The read-only drawing of a stored pattern (the repair's "pattern" text).
class PatternView : public QWidget {
public:
    explicit PatternView(const QString& value, int size, QWidget* parent = nullptr);

    QString value() const { return value_; }
    void setValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString value_;
};

// The 3 × 3 pad the customer's pattern is drawn on, with a Clear button under it. Each stroke
// replaces the pattern; the new one is reported when the stroke ends.
class PatternInput : public QWidget {
    Q_OBJECT
public:
    // `value` is read once; later patterns come from the strokes.
    PatternInput(const QString& value, int size, QWidget* parent = nullptr);

    QString value() const;
    const QList<int>& sequence() const { return seq_; }
    // The square the strokes are drawn on.
    QWidget* pad() const { return pad_; }
    TextButton* clearButton() const { return clear_; }

    // The dot whose hit circle (0.34 of a cell around its centre) holds `at`, on a pad of `side`.
    static std::optional<int> hit(double side, QPointF at);
    // The dot a straight jump from `a` to `b` passes over (along a row, a column or a diagonal).
    static std::optional<int> middle(int a, int b);

Q_SIGNALS:
    void changed(const QString& pattern);

private:
    friend class PatternPad;
    void begin_(QPointF at);
    void move_(QPointF at);
    void end_();
    void clear_clicked_();
    void add_(QPointF at);
    void updateClear_();

    QWidget* pad_;
    TextButton* clear_;
    QGraphicsOpacityEffect* clearFade_;
    KitTween* clearTween_;
    QList<int> seq_;
    std::optional<QPointF> finger_;
    int side_;
};
