// A card that points to the service's web dashboard; a tap opens its sign-in page outside
// the application.
#pragma once

#include <QTextDocument>
#include <QUrl>
#include <QWidget>

class Activation;
class InkRipple;

// "web.text" with "@site" replaced by `host` held left to right inside any text direction.
QString webDashboardText(const QString& host);
// The address a tap opens: the web site's base + "/app/auth/login".
QUrl webDashboardLoginUrl();

class WebDashboardNote : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 22;
    static constexpr int kPadding = 14;

    explicit WebDashboardNote(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Parts {
        QRectF tile;
        QRectF text;
        QRectF arrow;
        qreal titleHeight = 0;
        qreal height = 0;
    };
    Parts layout_(int width) const;
    void build_(qreal textWidth) const;
    void activate_();

    mutable QTextDocument title_;
    mutable QTextDocument body_;
    InkRipple* ripple_;
    Activation* activation_;
};
