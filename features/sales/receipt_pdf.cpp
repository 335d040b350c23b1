/*
 * Lays out the receipt of a sale, or of a return when one is given, and prints it, shares it or
 * returns it as PDF bytes. `document` is the common path: it picks the paper, gathers language,
 * currency and store in a `Ctx`, and has `column` stack the blocks. The helpers append nodes to
 * one list in the order they are to stand on the paper. A roll page takes all items, while an A4
 * page is rebuilt with fewer until it fits. A node is measured before it is painted, and some
 * painters rely on the size found then.
 */
#include "features/sales/receipt_pdf.h"

#include "core/format/fmt.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/print/pdf_box.h"
#include "core/print/pdf_build_error.h"
#include "core/print/pdf_document.h"
#include "core/print/pdf_flex.h"
#include "core/print/pdf_symbol.h"
#include "core/print/pdf_text.h"
#include "core/print/pdf_text_block.h"
#include "core/print/pdf_units.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

// These lengths are in millimetres and pass through `pdfMm` before they reach the layout.
// `kBarcodeShare` is a fraction of the content width.
constexpr double kA4Width = 210;
constexpr double kA4Height = 297;
constexpr double kA4Column = 120;
constexpr double kA4MarginTop = 15;
constexpr double kA4MarginSide = 20;
constexpr double kRollTop = 3;
constexpr double kRollBottom = 6;
constexpr double kBarcodeShare = 0.8;
constexpr double kBarcodeHeight = 10;
// Put before discounts and returned amounts, which are printed only when they are above zero.
const QString kMinusSign = QStringLiteral("\u2212 ");

// The dashed divider: 0.6 pt, dashes of 3 pt with gaps of 3 pt, 3 pt of space above and below.
class DashedRule : public PdfNode {
public:
    void paint(QPainter& p, const QRectF& box) const override
    {
        QPen pen(Qt::black, 0.6);
        // Qt counts dash lengths in pen widths, so 3 pt is written as 3 / 0.6, which is 5 widths.
        pen.setDashPattern({3 / 0.6, 3 / 0.6});
        // The default square cap would lengthen each dash by half the pen width at both ends,
        // leaving gaps of 2.4 pt in place of 3.
        pen.setCapStyle(Qt::FlatCap);
        p.save();
        p.setPen(pen);
        // The line is drawn around its middle, so half the pen width is added to the space above.
        // The full height is 3 + 0.6 + 3 = 6.6 pt, as `measure` reports.
        const double y = box.top() + 3 + 0.3;
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.restore();
    }

protected:
    QSizeF measure(const PdfLayoutContext&, double maxWidth) override { return QSizeF(maxWidth, 6.6); }
};

// Empty space of a fixed height.
class Space : public PdfNode {
public:
    explicit Space(double height) : height_(height) {}
    void paint(QPainter&, const QRectF&) const override {}

protected:
    QSizeF measure(const PdfLayoutContext&, double maxWidth) override { return QSizeF(maxWidth, height_); }

private:
    double height_;
};

// A bold centred title in a 1.2 pt black frame, 2 pt inside it and 3 pt above and below.
class FramedTitle : public PdfNode {
public:
    explicit FramedTitle(PdfNodePtr text) : text_(std::move(text)) {}
    void paint(QPainter& p, const QRectF& box) const override
    {
        // Half of the 1.2 pt stroke falls outside the rectangle, so it is drawn 0.6 pt inward to
        // keep the frame within the box.
        const QRectF frame(box.left() + 0.6, box.top() + 3 + 0.6, box.width() - 1.2, box.height() - 6 - 1.2);
        p.save();
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
        p.restore();
        // The text starts 3.2 pt in, past the 1.2 pt stroke and the 2 pt of space. Its height
        // comes from the layout done in `measure`.
        text_->paint(p, QRectF(box.left() + 3.2, box.top() + 3 + 3.2, box.width() - 6.4, text_->size().height()));
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        // Both sides together take 2 × 3.2 = 6.4 pt, and the space above and below adds 6 more to
        // the height. A text 10 pt high makes a title 22.4 pt high.
        const QSizeF inner = text_->layout(context, maxWidth - 6.4);
        return QSizeF(maxWidth, inner.height() + 6.4 + 6);
    }

private:
    PdfNodePtr text_;
};

// The receipt's column at a fixed width, in the middle of the A4 page's margin box.
class CentredColumn : public PdfNode {
public:
    CentredColumn(PdfNodePtr child, double width, double height)
        : child_(std::move(child)), width_(width), height_(height)
    {}
    void paint(QPainter& p, const QRectF& box) const override
    {
        const QSizeF s = child_->size();
        const double x = box.left() + (box.width() - s.width()) / 2;
        // A column shorter than the box is centred: 300 in 700 starts 200 down. A taller one
        // starts at the top, where plain centring would push it above the margin.
        const double y = box.top() + std::max(0.0, (height_ - s.height()) / 2);
        child_->paint(p, QRectF(QPointF(x, y), s));
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        child_->layout(context, std::min(width_, maxWidth));
        // Reports the whole box height, not the child's, so that `paint` has the room to centre
        // in.
        return QSizeF(maxWidth, height_);
    }

private:
    PdfNodePtr child_;
    double width_;
    double height_;
};

// Holds what is the same for the whole receipt, so the block functions need not pass paper,
// language and currency one by one.
struct Ctx {
    ReceiptPdf::Paper paper;
    bool arabicUi = false;
    QString currency;

    double titleSize() const { return paper.baseSize + 3; }

    // The direction follows the text itself, not the interface. `ltr` overrides that for values
    // such as phone numbers and amounts, and a given `align` overrides the choice by language.
    PdfNodePtr piece(const QString& text, double size, bool bold, bool ltr = false,
                     std::optional<PdfAlign> align = std::nullopt) const
    {
        const bool rtl = !ltr && PdfText::inArabicBlock(text);
        // An Arabic interface puts every piece at the right, the page's start; any other puts a
        // piece at the start of its own direction.
        const PdfAlign a = align ? *align : (arabicUi || !rtl ? PdfAlign::Start : PdfAlign::End);
        PdfTextStyle style;
        style.size = size;
        style.bold = bold;
        return std::make_shared<PdfTextBlock>(text, style, a, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    }
    PdfNodePtr text(const QString& t, bool bold = false) const { return piece(t, paper.baseSize, bold); }
    PdfNodePtr centred(const QString& t, double size, bool bold, bool ltr = false) const
    {
        return piece(t, size, bold, ltr, PdfAlign::Center);
    }
    // A label taking the free width, 4 pt, then the value left to right; 1 pt above and below.
    PdfNodePtr row(const QString& label, const QString& value, bool bold = false,
                   std::optional<double> size = std::nullopt) const
    {
        const double s = size.value_or(paper.baseSize);
        const PdfAlign valueAlign = arabicUi ? PdfAlign::Start : PdfAlign::End;
        auto r = std::make_shared<PdfRow>(
            QList<PdfRowItem>{{piece(label, s, bold), 1}, {piece(value, s, bold, true, valueAlign), 0}}, 4,
            PdfRow::Cross::Baseline);
        return PdfPadding::vertical(r, 1, 1);
    }
    QString money(double v) const { return Fmt::money(v, currency); }
};

double number(const Json& map, const char* key)
{
    return JsonRead::dbl(map, key);
}

// A record without a method reads as cash, through the key "sales.m_cash".
QString methodText(const Json& map)
{
    const QString m = JsonRead::str(map, "method");
    return tx(QStringLiteral("sales.m_") + (m.isEmpty() ? QStringLiteral("cash") : m));
}

// The name line is put out even when it is empty, while an empty phone or address takes no line.
void storeHead(const Ctx& c, const Json& store, QList<PdfNodePtr>& out)
{
    out << c.centred(JsonRead::str(store, "name"), c.titleSize(), true);
    const QString phone = JsonRead::str(store, "phone");
    if (!phone.isEmpty())
        out << c.centred(phone, c.paper.baseSize, false, true);
    const QString address = JsonRead::str(store, "address");
    if (!address.isEmpty())
        out << c.centred(address, c.paper.baseSize, false);
}

void foot(const Ctx& c, const QString& ref, const Json& receipt, QList<PdfNodePtr>& out)
{
    out << std::make_shared<DashedRule>();
    // The barcode takes 80% of the printable width: 57.6 mm of 72 on the wide roll, 38.4 mm of 48
    // on the narrow one.
    const double width = pdfMm(c.paper.contentWidthMm) * kBarcodeShare;
    out << PdfAligned::centred(
        PdfSymbol::code128(ref.isEmpty() ? QStringLiteral("#") : ref, width, pdfMm(kBarcodeHeight)));
    out << std::make_shared<Space>(3);
    const QString footer = JsonRead::str(receipt, "footer");
    // The shop's own footer replaces the translated thanks when it is not empty.
    out << c.centred(footer.isEmpty() ? tx(QStringLiteral("sales.thanks")) : footer, c.paper.baseSize, false);
}

// The items of a sale, the first `shown` of them; the rest stand as an ellipsis.
void saleBlocks(const Ctx& c, const Json& sale, const Json& receipt, const Json& store, qsizetype shown,
                QList<PdfNodePtr>& out)
{
    // A fully returned sale gets a framed title and its original total, without the notes on each
    // item and without the discount lines.
    const bool returned = JsonRead::str(sale, "status") == QLatin1String("returned");
    storeHead(c, store, out);
    out << std::make_shared<DashedRule>();
    out << c.row(tx(QStringLiteral("sales.receipt_no")), JsonRead::str(sale, "ref"));
    // A sale without a creation time hands null to the formatter. The key is tested first because
    // indexing a constant JSON object needs it to exist.
    out << c.row(tx(QStringLiteral("sales.date")),
                 Fmt::dateTime(sale.is_object() && sale.contains("created") ? sale["created"] : Json(nullptr)));
    const QString seller = JsonRead::str(sale, "seller");
    if (!seller.isEmpty())
        out << c.row(tx(QStringLiteral("sales.seller")), seller);
    const Json client = JsonRead::mapv(sale, "client");
    if (client.is_object() && !client.empty())
        out << c.row(tx(QStringLiteral("sales.customer")), JsonRead::str(client, "name"));
    if (returned)
        out << std::make_shared<FramedTitle>(c.centred(tx(QStringLiteral("sales.returned")), c.paper.baseSize, true));
    out << std::make_shared<DashedRule>();
    const QList<Json> items = JsonRead::listv(sale, "items");
    for (qsizetype i = 0; i < items.size() && i < shown; ++i) {
        const Json& it = items.at(i);
        out << c.text(JsonRead::str(it, "name"), true);
        const qint64 qty = JsonRead::intv(it, "qty");
        // The amount at the end is the sale's own `line` value, not a product worked out here.
        out << c.row(QString::number(qty) + QStringLiteral(" × ") + c.money(number(it, "price")),
                     c.money(number(it, "line")));
        // Marks a partial return: an item with a quantity of 3 and 1 given back gets an extra line
        // for that 1.
        const qint64 back = JsonRead::intv(it, "returned");
        if (!returned && back >= 1)
            out << c.piece(
                QStringLiteral("↩ ")
                    + tx(QStringLiteral("sales.ret_returned_n"), {{QStringLiteral("n"), QString::number(back)}}),
                c.paper.baseSize - 0.5, false);
    }
    // With 12 items and `shown` at 9, nine are printed and one ellipsis stands for the other
    // three.
    if (shown < items.size())
        out << c.text(QStringLiteral("…"));
    out << std::make_shared<DashedRule>();
    if (returned) {
        // `original` is preferred over `total`, which is used only when the record has no such
        // key.
        const double total = sale.contains("original") ? number(sale, "original") : number(sale, "total");
        out << c.row(tx(QStringLiteral("sales.total")), c.money(total), true, c.titleSize());
    } else {
        // With an original total of 100 and 30 returned, these rows print 100 and then 30 with a
        // minus sign. The total further down is read from the sale, not computed from them.
        if (number(sale, "returned") > 0) {
            out << c.row(tx(QStringLiteral("sales.ret_original_total")), c.money(number(sale, "original")));
            out << c.row(tx(QStringLiteral("sales.ret_history")), kMinusSign + c.money(number(sale, "returned")));
        }
        if (number(sale, "discount") > 0) {
            out << c.row(tx(QStringLiteral("sales.subtotal")), c.money(number(sale, "subtotal")));
            out << c.row(tx(QStringLiteral("sales.discount")), kMinusSign + c.money(number(sale, "discount")));
        }
        out << c.row(tx(QStringLiteral("sales.total")), c.money(number(sale, "total")), true, c.titleSize());
    }
    out << c.row(tx(QStringLiteral("sales.method")), methodText(sale));
    // A sale paid in full prints neither the paid nor the remaining amount.
    if (number(sale, "remaining") > 0) {
        out << c.row(tx(QStringLiteral("sales.paid")), c.money(number(sale, "paid")));
        out << c.row(tx(QStringLiteral("sales.remaining")), c.money(number(sale, "remaining")), true);
    }
    foot(c, JsonRead::str(sale, "ref"), receipt, out);
}

// The number, date, items and amounts come from the return; the sale supplies its own number and
// date and the customer.
void returnBlocks(const Ctx& c, const Json& sale, const Json& ret, const Json& receipt, const Json& store,
                  qsizetype shown, QList<PdfNodePtr>& out)
{
    storeHead(c, store, out);
    out << std::make_shared<FramedTitle>(c.centred(tx(QStringLiteral("sales.ret_receipt")), c.paper.baseSize, true));
    out << c.row(tx(QStringLiteral("sales.receipt_no")), JsonRead::str(ret, "ref"));
    out << c.row(tx(QStringLiteral("sales.date")),
                 Fmt::dateTime(ret.contains("created") ? ret["created"] : Json(nullptr)));
    out << c.row(tx(QStringLiteral("sales.ret_original")),
                 JsonRead::str(sale, "ref") + QStringLiteral(" · ")
                     + Fmt::date(sale.is_object() && sale.contains("created") ? sale["created"] : Json(nullptr)));
    const QString by = JsonRead::str(ret, "by");
    if (!by.isEmpty())
        out << c.row(tx(QStringLiteral("sales.seller")), by);
    const Json client = JsonRead::mapv(sale, "client");
    if (client.is_object() && !client.empty())
        out << c.row(tx(QStringLiteral("sales.customer")), JsonRead::str(client, "name"));
    out << std::make_shared<DashedRule>();
    const QList<Json> items = JsonRead::listv(ret, "items");
    for (qsizetype i = 0; i < items.size() && i < shown; ++i) {
        const Json& it = items.at(i);
        const qint64 qty = JsonRead::intv(it, "qty");
        const double price = number(it, "price");
        out << c.text(JsonRead::str(it, "name"), true);
        // Unlike a sale's items, the amount is worked out here: 3 pieces at 2.50 give 7.50.
        out << c.row(QString::number(qty) + QStringLiteral(" × ") + c.money(price), c.money(double(qty) * price));
    }
    if (shown < items.size())
        out << c.text(QStringLiteral("…"));
    out << std::make_shared<DashedRule>();
    out << c.row(tx(QStringLiteral("sales.ret_value")), c.money(number(ret, "total")), true, c.titleSize());
    // The refund and the debt written off are separate rows, and a return may print both, one or
    // none. The method in brackets is the return's, not the sale's.
    if (number(ret, "refund") > 0)
        out << c.row(tx(QStringLiteral("sales.ret_refund")) + QStringLiteral(" (") + methodText(ret) + u')',
                     c.money(number(ret, "refund")), true);
    if (number(ret, "debt_off") > 0)
        out << c.row(tx(QStringLiteral("sales.ret_debt_off")), c.money(number(ret, "debt_off")));
    const QString reason = JsonRead::str(ret, "reason");
    if (!reason.isEmpty())
        out << c.text(tx(QStringLiteral("sales.ret_reason")) + QStringLiteral(": ") + reason);
    foot(c, JsonRead::str(ret, "ref"), receipt, out);
}

// Builds a fresh set of nodes on each call, which lets `document` try again with a smaller
// `shown`.
PdfNodePtr column(const Ctx& c, const Json& sale, const Json& receipt, const std::optional<Json>& ret,
                  const Json& store, qsizetype shown)
{
    QList<PdfNodePtr> blocks;
    if (ret)
        returnBlocks(c, sale, *ret, receipt, store, shown, blocks);
    else
        saleBlocks(c, sale, receipt, store, shown, blocks);
    return std::make_shared<PdfColumn>(blocks);
}

// Gives null when there is no registry, and the callers treat a null plugin like a failed service.
template <class T>
T* plugin()
{
    const PluginRegistry* registry = PluginRegistry::instance();
    return registry ? registry->find<T>() : nullptr;
}

} // namespace

// Any value other than the two named ones, including a missing one, falls back to the 80 mm roll.
// Half the difference between the widths becomes the side margin: 4 mm there, 5 mm on the 58 mm
// roll.
ReceiptPdf::Paper ReceiptPdf::paperOf(const Json& receipt)
{
    const QString paper = JsonRead::str(receipt, "paper");
    if (paper == QLatin1String("roll_58"))
        return Paper{58, 48, false, 7.5};
    if (paper == QLatin1String("a4"))
        return Paper{kA4Width, kA4Column, true, 8.5};
    return Paper{80, 72, false, 8.5};
}

std::shared_ptr<const PdfDocument> ReceiptPdf::document(const Json& sale, const Json& receipt,
                                                        const std::optional<Json>& ret,
                                                        const std::optional<Json>& store)
{
    const SessionService* session = SessionService::I();
    Ctx c;
    c.paper = paperOf(receipt);
    c.arabicUi = Fmt::loc() == QLatin1String("ar");
    // A currency in the sale wins over the session's. With neither, amounts are formatted with an
    // empty currency.
    c.currency = sale.is_object() && sale.contains("currency") ? JsonRead::str(sale, "currency")
                                                               : (session ? session->currency() : QString());
    const Json shop = store ? *store : (session ? session->store() : Json::object());
    const PdfTheme theme = PdfText::theme();
    const Qt::LayoutDirection dir = c.arabicUi ? Qt::RightToLeft : Qt::LeftToRight;
    auto doc = std::make_shared<PdfDocument>(theme);
    doc->setTitle(jobName(sale, ret));
    // Counts the same list that `column` will print, so `shown` equal to `all` means no ellipsis.
    const qsizetype all = JsonRead::listv(ret ? *ret : sale, "items").size();

    PdfPage page;
    page.direction = dir;
    if (!c.paper.a4) {
        const double side = pdfMm((c.paper.pageWidthMm - c.paper.contentWidthMm) / 2);
        // The height is given as 0, since a roll has no page length to fit; nothing is left out
        // here.
        page.format =
            PdfPageFormat{pdfMm(c.paper.pageWidthMm), 0, QMarginsF(side, pdfMm(kRollTop), side, pdfMm(kRollBottom))};
        page.content = column(c, sale, receipt, ret, shop, all);
        doc->addPage(std::move(page));
        return doc;
    }
    // One A4 page: items that do not fit the margin box are left out, an ellipsis in their place.
    const double boxHeight = pdfMm(kA4Height - 2 * kA4MarginTop);
    const double width = pdfMm(kA4Column);
    qsizetype shown = all;
    PdfNodePtr content = column(c, sale, receipt, ret, shop, shown);
    // Uses the page's own theme and direction, so the height measured here is that of the column
    // as drawn.
    const PdfLayoutContext context{theme, dir};
    // Drops one item at a time from the end and measures again, because the ellipsis takes room
    // too. If 12 of 14 items fit, columns of 14, 13 and 12 are built. At no items the loop ends
    // even if the rest is still too tall.
    while (shown > 0 && content->layout(context, width).height() > boxHeight) {
        --shown;
        content = column(c, sale, receipt, ret, shop, shown);
    }
    page.format =
        PdfPageFormat{pdfMm(kA4Width), pdfMm(kA4Height),
                      QMarginsF(pdfMm(kA4MarginSide), pdfMm(kA4MarginTop), pdfMm(kA4MarginSide), pdfMm(kA4MarginTop))};
    page.content = std::make_shared<CentredColumn>(content, width, boxHeight);
    doc->addPage(std::move(page));
    return doc;
}

// The arguments are taken by value, so the coroutine owns its data whatever becomes of the
// caller's.
QCoro::Task<QByteArray> ReceiptPdf::build(Json sale, Json receipt, std::optional<Json> ret, std::optional<Json> store)
{
    co_return document(sale, receipt, ret, store)->toPdf();
}

// Names the PDF's title, the print job and the shared file, so the three agree. A return goes by
// its own number, not the sale's.
QString ReceiptPdf::jobName(const Json& sale, const std::optional<Json>& ret)
{
    // Both branches are constant lvalues of the same type, so this binds to the caller's object
    // without a copy.
    const Json& of = ret ? *ret : sale;
    const QString ref = of.is_object() && of.contains("ref")
                            ? JsonRead::str(of, "ref")
                            : (ret ? QStringLiteral("return") : QStringLiteral("receipt"));
    return QStringLiteral("tolvaren_") + ref;
}

// A missing printer plugin and a failed print both throw; any other outcome ends normally. The
// exception reaches whoever awaits the task.
QCoro::Task<> ReceiptPdf::printSale(Json sale, Json receipt, std::optional<Json> ret, std::optional<Json> store)
{
    // The print callback holds its own share of this pointer, so the document lives for as long as
    // the callback does.
    const std::shared_ptr<const PdfDocument> doc = document(sale, receipt, ret, store);
    PrintingPlugin* printer = plugin<PrintingPlugin>();
    // The document goes as it is, whatever paper the dialog offers.
    if (!printer || printer->print(jobName(sale, ret), [doc](QPagedPaintDevice& p) {
            return doc->paint(p);
        }) == PrintingPlugin::Outcome::Failed)
        throw PdfBuildError::build(QStringLiteral("the printer service failed"));
    co_return;
}

QCoro::Task<> ReceiptPdf::shareSale(Json sale, Json receipt, std::optional<Json> ret, std::optional<Json> store)
{
    // The bytes are made before the plugin is looked up, so an error in building the document
    // surfaces ahead of a missing share service.
    const QByteArray bytes = document(sale, receipt, ret, store)->toPdf();
    SharePlugin* sharer = plugin<SharePlugin>();
    if (!sharer
        || sharer->shareFile(bytes, jobName(sale, ret) + QStringLiteral(".pdf"), QStringLiteral("application/pdf"))
                   .status
               == SharePlugin::Status::Failed)
        throw PdfBuildError::build(QStringLiteral("the share service failed"));
    co_return;
}
