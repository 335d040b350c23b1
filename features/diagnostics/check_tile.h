// One row of the connection check: its state sign, number and title, the technical detail in
// a selectable monospaced box (always left to right) and the advice in the state's colour.
#pragma once

#include "features/diagnostics/connection_check_controller.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/spinner_clock.h"
#include "ui/theme/app_colors.h"

#include <QTextEdit>

class KitTween;
class TextLine;

// The round sign of a state; a change of state cross-fades.
class CheckStateSign : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 24;
    static constexpr int kFadeMs = 160;

    explicit CheckStateSign(QWidget* parent = nullptr);
    ~CheckStateSign() override;

    void setState(CheckState state);
    CheckState state() const { return state_; }

    static TvColor colorOf(CheckState state);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintState_(QPainter& p, CheckState state, qreal opacity) const;

    CheckState state_ = CheckState::Wait;
    CheckState previous_ = CheckState::Wait;
    KitTween* fade_ = nullptr;
    // The spinner cross-fades with the other signs, so the sign paints it itself.
    SpinnerClock spin_{this};
};

// The detail: read-only, selectable, wrapped anywhere (URLs have no spaces), as tall as its text.
class CheckDetailBox : public QTextEdit {
    Q_OBJECT
public:
    explicit CheckDetailBox(QWidget* parent = nullptr);

    void setDetail(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class CheckTile : public AppCard {
    Q_OBJECT
public:
    // `number` counts from 1.
    explicit CheckTile(int number, QWidget* parent = nullptr);

    void setRow(const ConnectionCheckRow& row);
    // Texts in the language of the moment.
    void retranslate();

    const ConnectionCheckRow& row() const { return row_; }
    CheckState state() const { return row_.outcome.state; }
    CheckStateSign* sign() const { return sign_; }
    TextLine* titleLine() const { return title_; }
    CheckDetailBox* detailBox() const { return detail_; }
    TextLine* hintLine() const { return hint_; }

private:
    int number_;
    ConnectionCheckRow row_;
    CheckStateSign* sign_ = nullptr;
    TextLine* title_ = nullptr;
    CheckDetailBox* detail_ = nullptr;
    TextLine* hint_ = nullptr;
};
