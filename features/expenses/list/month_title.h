// The shown month's name in the month card, centred; a new name cross-fades over the old one.
#pragma once

#include "ui/theme/app_colors.h"

#include <QFont>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class MonthTitle : public QWidget {
    Q_OBJECT
    // Readable from outside the code (accessibility, the display test).
    Q_PROPERTY(QString text READ text)
public:
    static constexpr int kFadeMs = 280;

    explicit MonthTitle(QWidget* parent = nullptr);

    QString text() const { return text_; }
    // Cross-fades from the name shown to `text` when `animate` (at once while decorative motion
    // is off or the title is not shown).
    void setText(const QString& text, bool animate = true);
    // How far the cross-fade has gone, 0 to 1 (1 when none runs).
    qreal progress() const { return progress_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font_;
    QString text_;
    QString previous_;
    qreal progress_ = 1;
    QVariantAnimation fade_;
};
