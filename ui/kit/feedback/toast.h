// The one short passing message near the top of the window, above every page, sheet and
// dialog open when it came. At most one shows: a new toast replaces the current one at once
// (no queue). It leaves after 2.8 s, on a tap, or at the end of a vertical drag on it.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/tv_icon.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>

class ApiException;
class QTimer;
class QVariantAnimation;
class ToastShadow;

// The card.
class ToastView : public QWidget {
    Q_OBJECT
    // Read by the real-display tests, which find a widget by what it shows.
    Q_PROPERTY(QString text READ text)
public:
    static constexpr int kForwardMs = 380;
    static constexpr int kReverseMs = 220;
    static constexpr int kMaxWidth = 520;
    static constexpr int kSideBand = 16;
    static constexpr int kTop = 12;
    static constexpr int kRadius = 16;
    // A vertical drag of this many pixels counts as a drag (shorter ones are taps).
    static constexpr int kDragSlop = 8;

    ToastView(const QString& text, TvColor color, TvIcon icon, QWidget* parent);
    ~ToastView() override;

    QString text() const { return text_; }
    TvColor color() const { return color_; }
    TvIcon icon() const { return icon_; }
    // 0 hidden, 1 fully shown.
    qreal value() const { return value_; }
    bool isLeaving() const { return leaving_; }

    // Starts the entrance.
    void enter();
    // Runs the exit from where the view stands, then calls `done` (also at once, when
    // animations are off).
    void leave(std::function<void()> done);
    // Places the card in its band for the parent's width.
    void place();

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setValue_(qreal v);
    QRect restGeometry_() const;
    QStringList lines_(int textWidth) const;

    QString text_;
    TvColor color_;
    TvIcon icon_;
    qreal value_ = 0.0;
    bool leaving_ = false;
    QVariantAnimation* anim_ = nullptr;
    std::function<void()> done_;
    ToastShadow* shadow_ = nullptr;
    bool pressed_ = false;
    qreal pressY_ = 0;
    bool dragged_ = false;
};

class Toast {
public:
    Toast() = delete;

    static constexpr int kShowMs = 2800;
    static constexpr TvIcon kErrorIcon = AppIcons::warningCircle;
    static constexpr TvIcon kSuccessIcon = AppIcons::checkCircle;
    static constexpr TvIcon kInfoIcon = AppIcons::bell;

    // The text of the error code (the translated "err.<code>", or "err.generic").
    static void error(const ApiException& error);
    static void error(const std::exception& error);
    static void error(const QString& text);
    static void error(const char* text) { error(QString::fromUtf8(text)); }
    static void success(const QString& text);
    static void info(const QString& text);

    // The card showing now, or null.
    static ToastView* current();
    // Milliseconds until the current toast starts leaving by itself (-1 when none is due).
    static int remainingMs();
    // Starts hiding the current toast (its exit runs, then it is removed unless another toast
    // took its place meanwhile).
    static void hide();

private:
    static void show_(const QString& text, TvColor color, TvIcon icon);
    static void remove_();
};
