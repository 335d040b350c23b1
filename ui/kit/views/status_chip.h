// The coloured pill that names a repair status: its icon and name in the status colour on a
// faint fill of it. A change of status moves the fill, outline and inner space over 280 ms.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class KitTween;
class QPainter;

class StatusChip : public QWidget {
    Q_OBJECT
    // The name shown, readable as every labelled widget's is.
    Q_PROPERTY(QString text READ text)
public:
    static constexpr int kChangeMs = 280;

    explicit StatusChip(const QString& status, QWidget* parent = nullptr);
    StatusChip(const QString& status, std::optional<QString> label, bool small = false, QWidget* parent = nullptr);

    QString status() const { return status_; }
    void setStatus(const QString& status);
    // Replaces the translated status name; none brings it back.
    void setLabel(std::optional<QString> label);
    bool isSmall() const { return small_; }
    void setSmall(bool small);

    // The name shown: the label when given, else "status." + the status, translated.
    QString text() const;
    // The status colour of the moment, and the fill and outline as painted now.
    QColor color() const;
    QColor fillColor() const;
    QColor outlineColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The chip as a list row paints it (still): its size for `text`, and the pill in `box`.
    static QSize sizeFor(const QString& text, bool small);
    static void paint(QPainter& painter, const QRectF& box, const QString& status, const QString& text, bool small,
                      Qt::LayoutDirection direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QColor color;
        double padH = 12;
        double padV = 5;
    };
    static void paintPill_(QPainter& p, const QRectF& area, const QString& status, const QColor& color,
                           const QColor& pill, double padH, double padV, bool small, const QString& text,
                           Qt::LayoutDirection dir);
    Look target_() const;
    Look shown_() const;
    void restyle_(const Look& before);

    QString status_;
    std::optional<QString> label_;
    bool small_ = false;
    Look from_;
    KitTween* tween_ = nullptr;
};
