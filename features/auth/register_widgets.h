// The painted pieces of the registration page: the step indicator, the password strength bar,
// the store type cards and their grid, and the success view.
#pragma once

#include "core/utils/json.h"
#include "features/auth/success_column.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class TextLine;

class StepsIndicator : public QWidget {
    Q_OBJECT
public:
    explicit StepsIndicator(int step, QWidget* parent = nullptr);
    void setStep(int step);
    int step() const { return step_; }
    QSize sizeHint() const override { return QSize(320, 38 + 8 + 18); }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the current step's circle is drawn.
    QRectF currentCircle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int step_;
    // The current circle's glow reaches past the row, which the row could not paint itself.
    QPointer<QWidget> glow_;
    qreal fill_; // the track's filled share, moving toward step / 2
    QPointer<QVariantAnimation> anim_;
};

class StrengthBar : public QWidget {
    Q_OBJECT
public:
    StrengthBar(QWidget* parent = nullptr);
    void setScore(int score, bool empty);
    int score() const { return score_; }
    QString label() const;
    QSize sizeHint() const override { return QSize(300, 18); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int score_ = 0;
    bool empty_ = true;
};

// One store type: image, name and the devices it covers; the chosen one is marked.
class TypeCard : public QWidget {
    Q_OBJECT
public:
    TypeCard(const Json& type, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QString key() const { return key_; }
    // The type's own picture once it has come; null until then, or without one.
    const QImage& picture() const { return image_; }
    void click();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return QSize(130, heightForWidth(130)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    QString label_;
    QString devices_;
    bool selected_;
    QImage image_;
    std::function<void()> onTap_;
};

// Cards in rows: three a row when wider than 420 pixels, else two, 10 pixels apart.
class TypeGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThreeAbove = 420;
    static constexpr int kGap = 10;

    explicit TypeGrid(QWidget* parent = nullptr);
    // Takes the cards over.
    void setCards(const QList<TypeCard*>& cards);
    const QList<TypeCard*>& cards() const { return cards_; }
    static int columnsFor(int width) { return width > kThreeAbove ? 3 : 2; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return QSize(440, heightForWidth(440)); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int place_(int width, bool apply) const;
    QList<TypeCard*> cards_;
};

// "Your store is ready!" with its burst of dots and the way into the shell.
class RegisterSuccess : public SuccessColumn {
    Q_OBJECT
public:
    explicit RegisterSuccess(std::function<void()> onStart, QWidget* parent = nullptr);
    QWidget* startButton() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool played_ = false;
};
