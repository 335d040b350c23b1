// The intake form's stepper: the four steps in a row, each a circle over its name, joined by
// thin bars that fill once the step before is done. The steps before the current one show a
// check mark on lime, the current one is larger in the primary colour, the later ones are
// outlined. A tap on a step reports its index.
#pragma once

#include <QList>
#include <QWidget>

class KitTween;

class FormStepper : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSteps = 4;
    static constexpr int kLookMs = 280;
    static constexpr int kBarMs = 450;

    explicit FormStepper(int current, QWidget* parent = nullptr);

    int current() const { return current_; }
    void setCurrent(int step);
    // The centre of step `i`'s circle, for taps and tests.
    QPoint centreOf(int step) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void stepTapped(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int stepAt_(QPoint at) const;

    int current_;
    // Per step: 0 later, 1 current, 2 done; eased.
    QList<KitTween*> looks_;
    QList<KitTween*> bars_;
};
