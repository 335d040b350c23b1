// A chip of the kit: a rounded label, optionally with an icon before it, in one of three looks.
// A choice chip is filled with its colour while selected. A filter chip is the same, with a check
// mark before its label while selected, in the place of its icon. An add chip is outlined on a
// tint, with a plus before its label. The chip keeps no choice of its own: its owner says whether
// it is selected and acts on `tapped`.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QImage>

class ChoiceChip : public Pressable {
    Q_OBJECT
    // Readable from outside the code (accessibility, the display test).
    Q_PROPERTY(QString text READ text)
public:
    enum class Kind {
        choice,
        filter,
        add
    };
    static constexpr int kHeight = 36;
    static constexpr int kPadH = 14;
    static constexpr int kIconSize = 16;
    static constexpr int kIconGap = 6;

    // The colours of a choice or filter chip, as tokens read when it paints, so that it follows
    // a change of mode. Not selected, it is filled with the card colour (the surface colour under
    // the pointer or the focus) inside a border in the border colour.
    struct Colors {
        // While selected; the fill at `fillOpacity` of its own opacity.
        TvColor fill = AppColors::primary;
        qreal fillOpacity = 1.0;
        TvColor border = AppColors::primary;
        TvColor text = AppColors::white;
        // The icon, and the filter chip's check mark.
        TvColor icon = AppColors::white;
        // While not selected.
        TvColor idleText = AppColors::ink;
        TvColor idleIcon = AppColors::primary;

        // Filled and outlined in `color` while selected, with white text and icon; the icon in
        // `color` otherwise (the status chips of a form).
        static Colors filled(TvColor color);

        bool operator==(const Colors&) const = default;
    };

    explicit ChoiceChip(const UiText& label, Kind kind = Kind::choice, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString text() const { return label_.text(); }
    void setLabel(const UiText& label);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Shown before the label (a filter chip shows its check mark there while selected).
    void setIcon(TvIcon icon);
    TvIcon icon() const { return icon_; }
    // A picture (a shop type's, from the network) shown before the label in the place of the
    // icon, scaled to fit `size` pixels square; a null picture brings the icon back.
    void setPicture(const QImage& picture, int size);
    const QImage& picture() const { return picture_; }
    // `Colors{}`, the primary colour, unless set. An add chip keeps its own look.
    void setColors(const Colors& colors);
    const Colors& colors() const { return colors_; }

    // The glyph before the label now: the icon, the check mark of a selected filter chip, the
    // plus of an add chip, or none.
    TvIcon glyph() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool showsPicture_() const;

    UiText label_;
    Kind kind_;
    bool selected_ = false;
    TvIcon icon_;
    QImage picture_;
    int pictureSize_ = kIconSize;
    Colors colors_;
};
