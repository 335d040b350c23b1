// The invoice on screen, as a sheet of paper: the shop and the title block, the customer, the one
// line, the totals and the thanks, in the interface's direction; numbers, phones and codes read
// left to right. A voided invoice carries a stamp across the whole sheet (the PDF never does). A
// new record replaces the texts in place.
#pragma once

#include "features/invoices/model/invoice_record.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;
class TextLine;

class InvoicePaper : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 22;
    static constexpr int kLogoHeight = 46;
    // 0.3 rad counter-clockwise; Qt's rotation turns clockwise.
    static constexpr qreal kStampDegrees = -17.19;

    explicit InvoicePaper(const InvoiceRecord& record, QWidget* parent = nullptr);
    ~InvoicePaper() override;

    void setRecord(const InvoiceRecord& record);
    const InvoiceRecord& record() const { return record_; }

    // What the sheet shows now, for its checks.
    bool stampShown() const;
    bool paidShown() const;
    bool dueShown() const;
    QString dueText() const;
    QColor dueColor() const;
    bool logoShown() const;
    // Where the logo is asked from; empty without one.
    QUrl logoAddress() const { return logoAddress_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fill_();
    void placeLtrLines_();
    void loadLogo_();
    QWidget* header_();
    QWidget* customer_();
    QWidget* table_();
    QWidget* totals_();

    InvoiceRecord record_;
    QVBoxLayout* column_ = nullptr;
    QWidget* logo_ = nullptr;
    QUrl logoAddress_;
    TextLine* shopName_ = nullptr;
    TextLine* shopPhone_ = nullptr;
    TextLine* shopAddress_ = nullptr;
    TextLine* title_ = nullptr;
    TextLine* number_ = nullptr;
    TextLine* date_ = nullptr;
    TextLine* billName_ = nullptr;
    TextLine* billPhone_ = nullptr;
    TextLine* tracking_ = nullptr;
    TextLine* description_ = nullptr;
    TextLine* notes_ = nullptr;
    TextLine* amount_ = nullptr;
    TextLine* total_ = nullptr;
    QWidget* paidRow_ = nullptr;
    TextLine* paid_ = nullptr;
    QWidget* dueRow_ = nullptr;
    TextLine* due_ = nullptr;
    QWidget* stamp_ = nullptr;
};
