// The box around a text input: the theme's filled, outlined field (radius 14) with its
// focus and error borders, an optional prefix icon that turns to the primary colour while
// focused, and for the form fields a soft ring around the box while focused.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QPointer>
#include <QWidget>

class KitTween;
class QHBoxLayout;

class FieldFrame : public QWidget {
    Q_OBJECT
public:
    // The space the focus ring takes around the box.
    static constexpr int kGlow = 4;

    explicit FieldFrame(bool glow, QWidget* parent = nullptr);

    // The widget that takes the focus: the frame follows its focus.
    void setEditor(QWidget* editor);
    // Placed between the prefix icon and the editor (a fixed prefix text).
    void setLeading(QWidget* widget);
    // Placed after the editor (end of the field).
    void setTrailing(QWidget* widget);
    void setPrefixIcon(TvIcon icon, int size = 20);
    void setError(bool error);
    // Focused prefix icons turn primary; otherwise they stay in `muted` (search) or `faint`.
    void setIconFollowsFocus(bool follow);

    bool isFocused() const { return focused_; }
    qreal glowProgress() const;
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setFocused_(bool focused);
    void updateMargins_();

    QHBoxLayout* row_;
    QPointer<QWidget> editor_;
    QWidget* trailing_ = nullptr;
    QWidget* leading_ = nullptr;
    QWidget* iconSpace_;
    KitTween* ring_;
    KitTween* iconFade_;
    TvIcon icon_;
    int iconSize_ = 20;
    bool glow_;
    bool focused_ = false;
    bool error_ = false;
    bool iconFollowsFocus_ = true;
};
