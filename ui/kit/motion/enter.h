// The entrance of list rows and cards: a short fade and rise, staggered by the row's index,
// played once when the view first shows. With decorative motion off it adds nothing.
#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class EnterEffect;

class Enter {
public:
    Enter() = delete;

    static constexpr int kDurationMs = 200;
    static constexpr int kStepMs = 20;
    static constexpr int kMaxIndex = 6;
    // The rise starts this share of the view's own height below its place.
    static constexpr qreal kRise = 0.0266667;

    // The delay before the entrance of row `index` (clamped to 0..6).
    static int delayMs(int index);
    // The opacity and the downward offset (a share of the height) `elapsedMs` after the view
    // was shown, for the row `index`; delegates that paint rows use it directly.
    struct Frame {
        qreal opacity = 1.0;
        qreal offset = 0.0;
    };
    static Frame frameAt(qint64 elapsedMs, int index);

    // `view` wrapped in its entrance, or `view` itself when animations are off.
    static QWidget* enter(QWidget* view, int index = 0);

    // Puts every entrance and look change inside `root` at its end at once: for content that
    // takes the place of content already on screen, which must not enter again.
    static void atRest(QWidget* root);
};

// The wrapper `Enter::enter` gives: holds the view and plays the entrance on its first show.
class EnterHost : public QWidget {
    Q_OBJECT
public:
    EnterHost(QWidget* view, int index);
    ~EnterHost() override;

    QWidget* view() const { return view_; }
    int delay() const { return delay_; }
    bool isPlaying() const;
    bool hasPlayed() const { return played_; }
    // Shows the view at its place from now on, without (or ending) the entrance.
    void settle();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> view_;
    int delay_ = 0;
    bool played_ = false;
    EnterEffect* effect_ = nullptr;
    QPointer<QVariantAnimation> anim_;
};
