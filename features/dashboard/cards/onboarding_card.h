// The get-started checklist: a ring filling up to the share of the six steps done, with
// "<done>/6" in it, and one row per step in a fixed order. A step not done is tappable (but for
// creating the store) and leads where it is done; a done step is struck through and inert.
#pragma once

#include "features/dashboard/model/dashboard_data.h"
#include "ui/kit/buttons/pressable.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class KitTween;
class TextLine;
class IconLabel;

// The ring of the card's header.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 46;
    static constexpr int kDurationMs = 900;

    explicit ProgressRing(QWidget* parent = nullptr);

    // Moves to `done` of `total` steps (at once with motion off).
    void setDone(int done, int total);
    QString text() const;
    // The share of the ring drawn now.
    qreal shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int done_ = 0;
    int total_ = DashboardOnboarding::kSteps;
    KitTween* tween_;
    bool started_ = false;
};

// One step of the checklist.
class OnboardingStep : public Pressable {
    Q_OBJECT
public:
    static constexpr int kCircle = 24;
    static constexpr int kLookMs = 280;

    OnboardingStep(QString step, std::function<void()> action, QWidget* parent = nullptr);

    const QString& step() const { return step_; }
    void setDone(bool done);
    bool isDone() const { return done_; }
    TextLine* label() const { return label_; }
    // Shown only while the step is not done.
    QWidget* chevron() const;

private:
    class Circle;

    QString step_;
    std::function<void()> action_;
    bool done_ = false;
    Circle* circle_;
    TextLine* label_;
    IconLabel* chevron_;
};

class OnboardingCard : public QWidget {
    Q_OBJECT
public:
    // `onStep` is given the step tapped; "store" is never given.
    explicit OnboardingCard(std::function<void(const QString& step)> onStep, QWidget* parent = nullptr);

    void setSteps(const DashboardOnboarding& onboarding);

    ProgressRing* ring() const { return ring_; }
    QList<OnboardingStep*> steps() const { return steps_; }

private:
    ProgressRing* ring_;
    QList<OnboardingStep*> steps_;
};
