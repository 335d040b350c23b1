// The chips of the intake form: a rounded label, optionally with an icon before it, that is
// either a choice (filled with its colour while selected) or an add chip (outlined, tinted, a
// plus before the label). The chip keeps no choice of its own: its owner says whether it is
// selected and acts on `tapped`.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/theme/tv_color.h"
#include "ui/theme/tv_icon.h"

class ChoiceChip : public Pressable {
    Q_OBJECT
    // Readable from outside the code (accessibility, the display test).
    Q_PROPERTY(QString text READ text)
public:
    enum class Kind {
        choice,
        add
    };
    static constexpr int kHeight = 36;
    static constexpr int kPadH = 14;
    static constexpr int kIconSize = 16;
    static constexpr int kIconGap = 6;

    explicit ChoiceChip(const UiText& label, Kind kind = Kind::choice, QWidget* parent = nullptr);

    QString text() const { return label_.text(); }
    void setLabel(const UiText& label);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The fill while selected; the primary colour unless set.
    void setSelectedColor(TvColor color);
    // Shown before the label, in `color` while not selected and in white while selected.
    void setIcon(TvIcon icon, TvColor color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    UiText label_;
    Kind kind_;
    bool selected_ = false;
    TvColor fill_;
    TvIcon icon_;
    TvColor iconColor_;
};
