/*
 * Turns the print answer into one column of document nodes. `order` supplies the keys, `column`
 * drops those the settings hide and asks a Builder for the rest, and `block` picks the node for
 * each key. A null node means there is nothing to print, so an unknown key or an optional value
 * that is empty leaves no gap. The Builder unpacks the answer's maps once, and its blocks read
 * their values, labels and font sizes from there.
 */
#include "features/repairs/print/repair_pdf_blocks.h"

#include "core/format/fmt.h"
#include "core/print/pdf.h"
#include "core/utils/json_read.h"

#include <QColor>

#include <utility>

namespace {

const QColor kLabelGrey = QColor::fromRgba(0xFF424242);
const QColor kMutedGrey = QColor::fromRgba(0xFF616161);
constexpr double kRuleThickness = 0.6;
constexpr double kTrackLetterSpacing = 0.6;
constexpr double kSmallLogoMm = 8;
constexpr double kLogoMm = 16;
constexpr double kBarcodeSideAllowanceMm = 8;
constexpr double kBarcodeWidthShare = 0.9;

// These keys share one form: label and value in a row, left out when the value is empty. `status`
// is not among them because its text sits under another name, `status_label`, and its row is
// printed without an empty test.
bool isLabelValueKey(const QString& key)
{
    static const QStringList keys{
        QStringLiteral("created"),      QStringLiteral("due"),        QStringLiteral("client_name"),
        QStringLiteral("client_phone"), QStringLiteral("device"),     QStringLiteral("serial"),
        QStringLiteral("fault_type"),   QStringLiteral("extras"),     QStringLiteral("pass"),
        QStringLiteral("pattern"),      QStringLiteral("technician"), QStringLiteral("plate"),
        QStringLiteral("vin"),          QStringLiteral("mileage")};
    return keys.contains(key);
}

// Keeps references to the payload, profile, settings and logo, so it must not outlive them;
// `column` uses it as a local for a single pass. The maps and the sizes are its own members.
class Builder {
public:
    Builder(const Json& payload, const QString& profile, const RepairPrintSettings& settings,
            const std::optional<QImage>& logo)
        : payload_(payload),
          profile_(profile),
          s_(settings),
          logo_(logo),
          repair_(JsonRead::mapv(payload, "repair")),
          store_(JsonRead::mapv(payload, "store")),
          labels_(JsonRead::mapv(payload, "labels")),
          names_(JsonRead::mapv(labels_, "fields")),
          f_(settings.sizes)
    {}

    // Keys are compared exactly, case included. A new kind of block needs a branch here as well as
    // an entry in the order and the settings, or it ends at the final null.
    PdfNodePtr block(const QString& key) const
    {
        if (key == QLatin1String("logo"))
            return logoBlock();
        if (key == QLatin1String("store_name"))
            return text(JsonRead::str(store_, "name"), {f_.storeName, true}, PdfAlign::Center);
        if (key == QLatin1String("store_phone")) {
            const QString phone = JsonRead::str(store_, "phone");
            // The direction is fixed because in a right-to-left ticket a leading plus sign or the
            // groups of digits could otherwise change places.
            return phone.isEmpty() ? nullptr : text(phone, {f_.storePhone}, PdfAlign::Center, Qt::LeftToRight);
        }
        if (key == QLatin1String("store_address")) {
            const QString address = JsonRead::str(store_, "address");
            return address.isEmpty() ? nullptr : text(address, {f_.storeAddress, false, kMutedGrey}, PdfAlign::Center);
        }
        if (key == QLatin1String("title"))
            return titleBlock();
        // Fixed to left to right so that the `#` stays in front of the number in a right-to-left
        // ticket too.
        if (key == QLatin1String("track"))
            return text(QLatin1Char('#') + JsonRead::str(repair_, "track"),
                        {f_.track, true, Qt::black, kTrackLetterSpacing}, PdfAlign::Center, Qt::LeftToRight);
        if (key == QLatin1String("status"))
            return labelValue(label(key), JsonRead::str(repair_, "status_label"));
        if (isLabelValueKey(key)) {
            const QString value = valueOf(key);
            return value.isEmpty() ? nullptr : labelValue(label(key), value);
        }
        if (key == QLatin1String("problem") || key == QLatin1String("notes"))
            return textBlock(key);
        if (key == QLatin1String("total") || key == QLatin1String("paid") || key == QLatin1String("remaining"))
            return amountRow(key);
        if (key == QLatin1String("warranty"))
            return warrantyBlock();
        if (key == QLatin1String("qr"))
            return qrBlock();
        if (key == QLatin1String("barcode"))
            return barcodeBlock();
        if (key == QLatin1String("footer"))
            return footerBlock();
        return nullptr;
    }

private:
    static PdfNodePtr text(const QString& value, PdfTextStyle style, PdfAlign align = PdfAlign::Start,
                           Qt::LayoutDirection run = Qt::LayoutDirectionAuto)
    {
        return std::make_shared<PdfTextBlock>(value, std::move(style), align, run);
    }

    // Gives the service's name for a field, or the key itself when the name is missing or null:
    // without an entry for `vin`, the ticket reads "vin". `contains` has to be tested first, since
    // reading a missing key from a const Json object is not allowed.
    QString label(const QString& key) const
    {
        const std::string k = key.toStdString();
        return names_.contains(k) && !names_[k].is_null() ? JsonRead::text(names_[k]) : key;
    }

    // The text form of a repair value; empty when missing or null.
    QString valueOf(const QString& key) const { return JsonRead::str(repair_, key.toStdString()); }

    // Callers decide whether an empty value deserves a row; this method builds one regardless.
    // Baseline alignment keeps the label and the value on the same line of writing, and the factor
    // of 0.28 follows the body size, giving 2.8 for a size of 10.
    PdfNodePtr labelValue(const QString& name, const QString& value) const
    {
        auto row =
            std::make_shared<PdfRow>(QList<PdfRowItem>{{text(name + QLatin1Char(':'), {f_.body, true, kLabelGrey}), 0},
                                                       {text(value, {f_.body}), 1}},
                                     0.28 * f_.body, PdfRow::Cross::Baseline);
        return PdfPadding::vertical(row, 1, 1);
    }

    // Used for free text, which goes under its label instead of beside it, so that long lines get
    // the whole width.
    PdfNodePtr textBlock(const QString& key) const
    {
        const QString value = valueOf(key);
        if (value.isEmpty())
            return nullptr;
        auto column = std::make_shared<PdfColumn>(QList<PdfNodePtr>{
            text(label(key) + QLatin1Char(':'), {f_.body, true, kLabelGrey}), text(value, {f_.body})});
        return PdfPadding::vertical(column, 2, 1);
    }

    // Has no empty test, unlike the label and value rows: an amount is printed whenever the
    // settings show it.
    PdfNodePtr amountRow(const QString& key) const
    {
        const std::string k = key.toStdString();
        // A missing or null currency is passed on as no value, which keeps it apart from a
        // currency that is present but empty.
        std::optional<QString> currency;
        if (repair_.contains("currency") && !repair_["currency"].is_null())
            currency = JsonRead::str(repair_, "currency");
        const QString amount = Fmt::money(JsonRead::dbl(repair_, k), currency);
        // Among the labels only `remaining` gets the flag that the amounts carry, which sets it
        // apart from total and paid. The amount runs left to right, so its sign, digits and
        // currency keep their order in a right-to-left ticket.
        auto row = std::make_shared<PdfRow>(
            QList<PdfRowItem>{{text(label(key), {f_.body, key == QLatin1String("remaining")}), 1},
                              {text(amount, {f_.body, true}, PdfAlign::Start, Qt::LeftToRight), 0}},
            0.5 * f_.body, PdfRow::Cross::Center);
        return PdfPadding::vertical(row, 1, 1);
    }

    PdfNodePtr titleBlock() const
    {
        // The shop's own title wins. Without one, `regular` takes `doc_title` and the other
        // profiles take `ticket_title`.
        QString title = JsonRead::str(s_.layout, "title_text");
        if (title.isEmpty())
            title = JsonRead::str(labels_, profile_ == QLatin1String("regular") ? "doc_title" : "ticket_title");
        auto column = std::make_shared<PdfColumn>(
            QList<PdfNodePtr>{std::make_shared<PdfRule>(kRuleThickness),
                              PdfPadding::vertical(text(title, {f_.title, true}, PdfAlign::Center), 2, 2),
                              std::make_shared<PdfRule>(kRuleThickness)});
        return PdfPadding::vertical(column, 3, 3);
    }

    PdfNodePtr logoBlock() const
    {
        // Covers both a logo that was not fetched and one that arrived as a null image.
        if (!logo_ || logo_->isNull())
            return nullptr;
        return PdfAligned::centred(std::make_shared<PdfImageBox>(*logo_, pdfMm(s_.smallPage ? kSmallLogoMm : kLogoMm)));
    }

    // The terms depend on the warranty itself: when that is empty the method returns first, so
    // terms alone are not printed.
    PdfNodePtr warrantyBlock() const
    {
        const QString warranty = valueOf(QStringLiteral("warranty"));
        if (warranty.isEmpty())
            return nullptr;
        QList<PdfNodePtr> parts{labelValue(label(QStringLiteral("warranty")), warranty)};
        const QString terms = valueOf(QStringLiteral("warranty_terms"));
        if (!terms.isEmpty())
            parts.append(text(terms, {f_.warrantyTerms, false, kMutedGrey}));
        return std::make_shared<PdfColumn>(std::move(parts));
    }

    PdfNodePtr qrBlock() const
    {
        // The content comes from the top level of the payload, not from the repair map.
        const QString content = JsonRead::str(payload_, "qr");
        if (content.isEmpty())
            return nullptr;
        QList<PdfNodePtr> parts{PdfAligned::centred(PdfSymbol::qr(content, pdfMm(s_.qrSizeMm), PdfSymbol::QrLevel::L))};
        const QString hint = JsonRead::str(labels_, "scan_hint");
        // The hint under the code is dropped on a small page, where room is short.
        if (!s_.smallPage && !hint.isEmpty())
            parts.append(PdfPadding::vertical(text(hint, {f_.small, false, kMutedGrey}, PdfAlign::Center), 2, 0));
        return PdfPadding::vertical(std::make_shared<PdfColumn>(std::move(parts)), 4, 0);
    }

    PdfNodePtr barcodeBlock() const
    {
        const QString content = JsonRead::str(payload_, "barcode");
        if (content.isEmpty())
            return nullptr;
        // Paper under about 8 mm leaves the barcode no width at all: the block is left out.
        const double width = kBarcodeWidthShare * pdfMm(s_.widthMm - kBarcodeSideAllowanceMm);
        // On 80 mm paper the barcode gets (80 − 8) × 0.9 = 64.8 mm; at 8 mm the result is 0.
        // Testing for "not greater than zero" also catches a NaN, which a plain `width <= 0` would
        // let through.
        if (!(width > 0))
            return nullptr;
        // The content is repeated as text below the bars, so it can be read or typed without a
        // scanner.
        auto column = std::make_shared<PdfColumn>(QList<PdfNodePtr>{
            PdfAligned::centred(PdfSymbol::code128(content, width, pdfMm(s_.barcodeHeightMm))),
            PdfPadding::vertical(text(content, {f_.small}, PdfAlign::Center, Qt::LeftToRight), 1, 0)});
        return PdfPadding::vertical(column, 3, 0);
    }

    PdfNodePtr footerBlock() const
    {
        // Tries the layout's own footer, then the service's default, and prints no block when both
        // are empty.
        QString footer = JsonRead::str(s_.layout, "footer_text");
        if (footer.isEmpty())
            footer = JsonRead::str(labels_, "footer_default");
        if (footer.isEmpty())
            return nullptr;
        return PdfPadding::vertical(text(footer, {f_.small, false, kMutedGrey}, PdfAlign::Center), 5, 0);
    }

    const Json& payload_;
    const QString& profile_;
    const RepairPrintSettings& s_;
    const std::optional<QImage>& logo_;
    Json repair_;
    Json store_;
    Json labels_;
    // Built from `labels_`, so it has to stay declared after it: members are initialised in
    // declaration order, whatever the constructor's list says.
    Json names_;
    RepairPdfSizes f_;
};

} // namespace

QStringList RepairPdfBlocks::order(const Json& payload, const RepairPrintSettings& settings)
{
    QStringList keys;
    // A `field_order` that is present wins even when it is an empty list, which gives an empty
    // column and not the fallback below.
    if (payload.is_object() && payload.contains("field_order")) {
        const Json& order = payload["field_order"];
        if (!order.is_array())
            throw PdfBuildError::layout(QStringLiteral("The print layout's field order is not a list."));
        for (const Json& item : order)
            keys.append(JsonRead::text(item));
        return keys;
    }
    // Without a given order, the keys come in whatever order the Json object iterates.
    const Json fields = JsonRead::mapv(settings.layout, "fields");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

PdfNodePtr RepairPdfBlocks::column(const Json& payload, const QString& profile, const RepairPrintSettings& settings,
                                   const std::optional<QImage>& logo)
{
    const Builder builder(payload, profile, settings, logo);
    QList<PdfNodePtr> blocks;
    // Nothing filters repeats, so a key listed twice is printed twice. `order` may throw here,
    // before any block is built.
    for (const QString& key : order(payload, settings)) {
        if (!settings.shows(key))
            continue;
        if (PdfNodePtr node = builder.block(key))
            blocks.append(std::move(node));
    }
    return std::make_shared<PdfColumn>(std::move(blocks));
}
