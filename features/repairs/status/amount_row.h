// What the money sheets of a status change share: a label on the start side with its amount on
// the end side, written left to right, and the small centred amount field with the currency
// after it.
#pragma once

#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"

#include <QFont>
#include <QString>
#include <QWidget>

class AppTextField;
class QVBoxLayout;
class TextLine;

class AmountRow : public QWidget {
    Q_OBJECT
public:
    AmountRow(const UiText& label, const QFont& font, TvColor color = AppColors::ink, QWidget* parent = nullptr);

    void setAmount(const QString& text);
    void setAmountColor(TvColor color);
    QString amount() const;
    TextLine* label() const { return label_; }

private:
    TextLine* label_;
    TextLine* amount_;
};

// A rounded panel filled with a colour at 10 % and outlined with it at `borderOpacity` (none at
// 0): the notes and questions of the money sheets.
class TintPanel : public QWidget {
    Q_OBJECT
public:
    TintPanel(TvColor color, qreal fillOpacity, qreal borderOpacity, QWidget* parent = nullptr);

    void setColor(TvColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TvColor color_;
    qreal fill_;
    qreal border_;
};

// The ticket's total and what is paid of it, as two rows of `column`.
void addTotalAndPaid(QVBoxLayout* column, const TextKey& totalLabel, double total, const TextKey& paidLabel,
                     double paid, const QString& currency);

// A centred amount field `width` pixels wide, typing through the money formatters, with the
// currency code as its suffix.
AppTextField* amountField(Obs<QString>& text, const QString& currency, int width, QWidget* parent = nullptr);
