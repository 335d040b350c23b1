// The round icon button: page headers (42), the shell header (38), the notification bell.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <functional>
#include <optional>

class ShadowCaster;

class CircleBtn : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeaderSize = 42;

    explicit CircleBtn(TvIcon icon, std::function<void()> onTap = {}, QWidget* parent = nullptr);
    ~CircleBtn() override;

    void setIcon(TvIcon icon);
    TvIcon icon() const { return icon_; }
    // The diameter.
    void setSize(int size);
    int diameter() const { return size_; }
    // The look for dark backgrounds: a faint white fill and no shadow.
    void setGlass(bool glass);
    bool glass() const { return glass_; }
    // A light fill of `color` under an icon in that colour (a WhatsApp button on a card).
    void setTint(const TvColor& color);
    bool tinted() const { return tint_.has_value(); }
    // A tooltip never takes the tap: the button stays the tap target. A key is read again when
    // the language changes.
    void setTooltip(const UiText& text);
    int iconPixelSize() const { return qRound(size_ * 0.45); }

    QSize sizeHint() const override { return QSize(size_, size_); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void scaleChanged(qreal scale) override;
    void changeEvent(QEvent* event) override;

private:
    void sync_();

    TvIcon icon_;
    UiText tooltip_;
    int size_ = kHeaderSize;
    bool glass_ = false;
    std::optional<TvColor> tint_;
    qreal drawScale_ = 1.0;
    ShadowCaster* shadow_ = nullptr;
};
