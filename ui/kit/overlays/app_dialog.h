// Every dialog of the application opens through `showAppDialog`: above everything, centred
// over a dimmed barrier, on a card-coloured surface with rounded corners and a soft shadow.
// The task completes with the value the dialog closed with (`AppOverlay::close`), or with
// none when it was dismissed (barrier tap, back).
#pragma once

#include "ui/kit/overlays/app_sheet.h"

#include <QPointer>
#include <QWidget>

class DialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 22;
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 560;
    // Room kept between the dialog and the window's edges.
    static constexpr int kInsetH = 40;
    static constexpr int kInsetV = 24;

    explicit DialogFrame(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The surface inside the frame (the frame also holds the shadow's margin).
    QRect surface() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The shadow's margin is barrier, not dialog: a tap there dismisses too.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> content_;
    bool pressedOutside_ = false;
};

OverlayOptions appDialogOverlay();

template <class T = std::any>
QCoro::Task<std::optional<T>> showAppDialog(QWidget* dialog)
{
    Navigator* nav = AppOverlay::navigator();
    if (!nav) {
        delete dialog;
        return app_overlay_detail::nothing<T>();
    }
    return nav->showOverlay<T>(new DialogFrame(dialog), appDialogOverlay());
}
