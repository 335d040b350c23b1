// One line of chips that scrolls sideways when it is wider than its place: with a drag, with the
// plain wheel (up goes towards the start) and with the keyboard focus, and a soft fade at an edge
// beyond which more lies.
#pragma once

#include <QScrollArea>

class QHBoxLayout;

class ChipLine : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kFade = 28;

    ChipLine(int height, int gap, QWidget* parent = nullptr);

    // The chips, in order (taken over).
    void add(QWidget* chip);
    // Deletes every chip.
    void clear();
    QList<QWidget*> chips() const;
    // More lies beyond the start or the end edge.
    bool moreAtStart() const;
    bool moreAtEnd() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QWidget* strip_;
    QHBoxLayout* row_;
    QList<QWidget*> chips_;
    bool dragging_ = false;
    int dragStartX_ = 0;
    int dragStartValue_ = 0;
};
