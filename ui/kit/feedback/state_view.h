// The centred message of a state: a tinted icon disc, a title, an optional line of text and
// an optional action. It plays its entrance once, when first shown.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/tv_icon.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class QGraphicsOpacityEffect;
class QVBoxLayout;
class QVariantAnimation;
class TextLine;

// Texts given as keys follow the language.
struct StateViewSpec {
    TvIcon icon;
    UiText title;
    std::optional<UiText> text;
    std::optional<UiText> actionLabel;
    std::function<void()> onAction;
    TvColor color = AppColors::primary;
};

class StateView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 32;
    static constexpr int kDisc = 84;
    static constexpr int kIcon = 38;
    static constexpr TvIcon kActionIcon = AppIcons::arrowsClockwise;

    // Centred in both directions, or (`topAligned`) at the top of a tall area, centred across.
    explicit StateView(StateViewSpec spec, bool topAligned = false, QWidget* parent = nullptr);
    ~StateView() override;

    const StateViewSpec& spec() const { return spec_; }
    // The action button, or null when there is none (no label or no action).
    AppButton* actionButton() const { return button_; }
    TextLine* titleLine() const { return title_; }
    TextLine* textLine() const { return text_; }
    // How far the entrance has run, 0 to 1.
    qreal entranceProgress() const { return progress_; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setProgress_(qreal group, qreal disc);
    void fitLines_();

    StateViewSpec spec_;
    bool topAligned_;
    QVBoxLayout* outer_;
    QWidget* group_;
    QWidget* disc_;
    TextLine* title_;
    TextLine* text_ = nullptr;
    AppButton* button_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    QVariantAnimation* anim_ = nullptr;
    qreal progress_ = 1.0;
    bool played_ = false;
};
