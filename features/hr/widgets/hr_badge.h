// A day or pay status as a small pill: the status's name in bold small type in its group's
// colour, on the same colour at 12 %. A status without a text shows its bare key.
#pragma once

#include <QString>
#include <QWidget>

class HrBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kFillOpacity = 0.12;
    static constexpr int kPadH = 9;
    static constexpr int kHeight = 22;

    // `prefix` is HrStatus::kDayPrefix or HrStatus::kPayPrefix.
    HrBadge(QString status, QString prefix, QWidget* parent = nullptr);

    const QString& status() const { return status_; }
    // The text shown now, in the current language.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString status_;
    QString prefix_;
};
