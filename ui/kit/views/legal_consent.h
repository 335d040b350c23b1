// The sentence under the registration form, with its links to the terms and the privacy
// policy. The links open the service's pages for them.
#pragma once

#include <QList>
#include <QString>
#include <QTextDocument>
#include <QWidget>

// A piece of the consent sentence: plain text, or a link to the page `link` names.
struct ConsentPiece {
    QString text;
    // "terms" or "privacy" for a link; empty for plain text.
    QString link;

    bool operator==(const ConsentPiece&) const = default;
};

// Cuts `text` at every "{terms}" and "{privacy}"; a link's text is the translation of
// "legal." + its name. Any other braces stay plain text.
QList<ConsentPiece> legalConsentPieces(const QString& text);

class LegalConsent : public QWidget {
    Q_OBJECT
public:
    explicit LegalConsent(QWidget* parent = nullptr);

    QList<ConsentPiece> pieces() const;
    // The link under a point of the widget; empty when none.
    QString linkAt(const QPointF& pos) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A link was tapped; its page is being opened.
    void linkActivated(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build_(qreal width) const;

    mutable QTextDocument doc_;
};
