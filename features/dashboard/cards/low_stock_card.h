// The warning that spare parts run low: how many, in the warning colour; a tap opens the
// products section on its spare-parts tab.
#pragma once

#include "ui/kit/buttons/pressable.h"

#include <functional>

class TextLine;

class LowStockCard : public Pressable {
    Q_OBJECT
public:
    static constexpr int kRadius = 20;

    explicit LowStockCard(std::function<void()> onTap, QWidget* parent = nullptr);

    void setCount(qint64 count);
    TextLine* textLine() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLine* text_;
};
