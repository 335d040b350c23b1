// The pill button of the kit in its six looks. Without an action it is disabled (drawn at
// 0.55 opacity, no shadow, no reaction); while loading it shows a spinner and takes no taps.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/paint/spinner_clock.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/tv_icon.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;
class ShadowCaster;

enum class TextRole;

enum class BtnKind {
    primary,
    lime,
    ghost,
    outline,
    danger,
    glass
};

// "BtnKind.primary" and so on.
QString btnKindName(BtnKind kind);

// The resolved look of one kind; every field may be absent.
struct BtnStyle {
    std::optional<TvColor> fg;
    std::optional<TvColor> bg;
    std::optional<TvColor> border;
    // Drawn left to right instead of `bg`.
    std::optional<QList<QColor>> gradient;
    // The token whose glow is the shadow; no shadow when absent.
    std::optional<TvColor> glow;

    QList<BoxShadow> shadows() const { return glow ? AppShadows::glow(*glow) : QList<BoxShadow>{}; }
};

BtnStyle btnStyle(BtnKind kind);

class AppButton : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr int kSmallHeight = 40;
    static constexpr qreal kDisabledOpacity = 0.55;
    static constexpr int kOpacityMs = 160;
    static constexpr int kLookMs = 280;

    explicit AppButton(const UiText& label = {}, std::function<void()> onPressed = {}, QWidget* parent = nullptr);
    ~AppButton() override;

    // A key is read again when the language changes.
    void setLabel(const UiText& label);
    QString label() const { return label_; }
    // No action disables the button.
    void setOnPressed(std::function<void()> onPressed);
    void setIcon(TvIcon icon);
    TvIcon icon() const { return icon_; }
    void setKind(BtnKind kind);
    BtnKind kind() const { return kind_; }
    void setLoading(bool loading);
    bool loading() const { return loading_; }
    void setExpand(bool expand);
    bool expand() const { return expand_; }
    void setSmall(bool small);
    bool small() const { return small_; }
    void setIconAfter(bool after);
    bool iconAfter() const { return iconAfter_; }

    // Takes taps: has an action and is not loading.
    bool isInteractive() const { return bool(onPressed_) && !loading_; }
    // The opacity the button is drawn at now.
    qreal opacity() const { return opacity_; }
    // How strongly the shadow shows now (0 while inactive).
    qreal shadowStrength() const;
    // The label as drawn at the current width (cut with an ellipsis when it does not fit).
    QString shownLabel() const;
    // Whether the icon is drawn: it gives its room to the label when the two do not fit whole.
    bool showsIcon() const;
    int labelPixelSize10() const; // tenths of a pixel
    int iconPixelSize() const { return small_ ? 17 : 19; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void scaleChanged(qreal scale) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QColor fg, bg, border;
        bool gradient = false;
    };
    Look resolve_() const;
    void sync_();
    void lookChanged_();
    // The box's size for the current inputs, and the size it is drawn at now (easing from the
    // old one after a change).
    QSize targetSize_() const;
    QSize boxSize_() const;
    TextRole labelRole_() const;
    QFont labelFont_() const;
    int contentWidth_() const;
    int padding_() const { return small_ ? 16 : 22; }

    UiText labelSource_;
    QString label_;
    std::function<void()> onPressed_;
    TvIcon icon_;
    BtnKind kind_ = BtnKind::primary;
    bool loading_ = false;
    bool expand_ = false;
    bool small_ = false;
    bool iconAfter_ = false;

    qreal drawScale_ = 1.0;
    qreal opacity_ = 1.0;
    QVariantAnimation* opacityAnim_ = nullptr;
    // The look blends from `from_` to the current look while `lookT_` runs to 1.
    std::optional<Look> from_;
    qreal lookT_ = 1.0;
    qreal shadowFrom_ = 0.0;
    qreal shadowTo_ = 0.0;
    QVariantAnimation* lookAnim_ = nullptr;
    QVariantAnimation* sizeAnim_ = nullptr;
    ShadowCaster* shadow_ = nullptr;
    // The spinner is part of the button's face (scaled, faded and coloured with it), so the
    // button paints it and takes only its frames from the kit's clock.
    SpinnerClock spin_{this};
};
