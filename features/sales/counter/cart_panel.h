// The cart beside the catalogue on a wide window (`CartPanel`: its lines with their price editor
// and steppers, the total and the checkout button) and under it on a narrow one (`CartBar`: the
// count and the total on a dark bar that opens the checkout).
#pragma once

#include "core/state/obs_notifier.h"

#include <QWidget>

#include <functional>
#include <vector>

class AppButton;
class GlyphButton;
class PosController;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TextButton;
class TextLine;

// The number of items beside the cart's title.
class CountPill : public QWidget {
    Q_OBJECT
    // Readable from outside the code (accessibility, the display test).
    Q_PROPERTY(QString text READ text)
public:
    explicit CountPill(QWidget* parent = nullptr);
    void setCount(int count);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// A primary pill: minus (a bin at 1), the quantity, plus.
class PosStepper : public QWidget {
    Q_OBJECT
public:
    PosStepper(int qty, std::function<void()> onMinus, std::function<void()> onPlus, QWidget* parent = nullptr);
    GlyphButton* minusButton() const { return minus_; }
    GlyphButton* plusButton() const { return plus_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlyphButton* minus_;
    GlyphButton* plus_;
};

class CartPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    CartPanel(PosController& controller, std::function<void()> checkout, QWidget* parent = nullptr);
    ~CartPanel() override;

    AppButton* checkoutButton() const { return checkout_; }
    TextButton* clearButton() const { return clear_; }
    // The rows of the lines shown, in cart order.
    QList<QWidget*> lineRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader_();
    QWidget* buildFooter_();
    QWidget* buildLine_(int index);
    void refresh_();

    PosController& controller_;
    CountPill* countPill_ = nullptr;
    std::function<void()> checkout_on_;
    TextButton* clear_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* lines_ = nullptr;
    QVBoxLayout* linesColumn_ = nullptr;
    QWidget* empty_ = nullptr;
    TextLine* total_ = nullptr;
    AppButton* checkout_ = nullptr;
    std::vector<Subscription> subs_;
};

class CartBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    CartBar(PosController& controller, std::function<void()> checkout, QWidget* parent = nullptr);
    ~CartBar() override;

    QSize sizeHint() const override;
    QString itemsText() const;
    QString totalText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PosController& controller_;
    std::function<void()> checkout_;
    std::vector<Subscription> subs_;
};
