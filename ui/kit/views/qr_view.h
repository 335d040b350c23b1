// A QR code on screen, `side` pixels square without a quiet zone: the three finder patterns as
// squares and every other module as a round dot, in one colour that is the same in both modes
// (a code must stay dark on its light box to scan). Content the encoder refuses paints nothing.
#pragma once

#include "core/print/pdf_symbol.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

class QrView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kDefaultColor = 0xFF0B332F;

    explicit QrView(const QString& content, int side, QColor color = QColor::fromRgba(kDefaultColor),
                    QWidget* parent = nullptr);
    ~QrView() override;

    QString content() const { return content_; }
    void setContent(const QString& content);
    // The error correction level, M unless set.
    void setLevel(PdfSymbol::QrLevel level);
    PdfSymbol::QrLevel level() const { return level_; }
    // Modules per side; 0 when the content could not be encoded.
    int modules() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString content_;
    QColor color_;
    PdfSymbol::QrLevel level_ = PdfSymbol::QrLevel::M;
    std::shared_ptr<const PdfSymbol> symbol_;
};
