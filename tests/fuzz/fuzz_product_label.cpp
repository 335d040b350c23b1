// The label PDF from part maps as the service sends them, with any options and shop: the input is
// {"parts": [part maps, each with its "count"], "options": {...}, "shop": text, "currency": text}.
// The oracle: one page per label of the paper's size (24 labels to an A4 sheet) and a finished PDF,
// or a PdfBuildError; never a crash.
#include "core/print/pdf_build_error.h"
#include "core/print/pdf_units.h"
#include "core/utils/json_limits.h"
#include "core/utils/json_read.h"
#include "features/parts/labels/product_label_pdf.h"
#include "tests/fuzz/fuzz_support.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// Few labels a run: the oracle is about what a part map does to its label, not about many pages.
constexpr int kMaxParts = 6;
constexpr int kMaxCount = 3;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::useOwnHome("product_label");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts are registered with a Gui application only. It lives until the process ends: destroyed
    // among the statics, it would outlive the font cache it clears.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<Json> json = JsonLimits::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    QList<LabelItem> items;
    int labels = 0;
    for (const Json& part : JsonRead::listv(*json, "parts").mid(0, kMaxParts)) {
        const int count = int(std::clamp<qint64>(JsonRead::intv(part, "count"), 0, kMaxCount));
        items.append({PartRecord::from(part), count});
        labels += count;
    }
    const LabelOptions options = LabelOptions::from(JsonRead::mapv(*json, "options"));
    const LabelShop shop{JsonRead::str(*json, "shop"), JsonRead::str(*json, "currency")};
    const LabelPaper& paper = LabelPaper::of(options.paper);
    try {
        const std::shared_ptr<PdfDocument> doc = ProductLabelPdf::document(items, options, shop);
        const int pages = paper.a4 ? (labels + LabelPaper::kPerSheet - 1) / LabelPaper::kPerSheet : labels;
        if (doc->pageCount() != pages)
            fuzz::broken("a page count other than the labels ask for");
        const QSizeF page = paper.a4 ? QSizeF(std::round(pdfMm(210)), std::round(pdfMm(297)))
                                     : QSizeF(std::round(pdfMm(paper.widthMm)), std::round(pdfMm(paper.heightMm)));
        for (int i = 0; i < doc->pageCount(); ++i) {
            if (doc->pageSize(i) != page)
                fuzz::broken("a page not of the paper's size");
        }
        if (pages > 0 && !doc->toPdf().startsWith("%PDF"))
            fuzz::broken("a document that is no PDF");
    } catch (const PdfBuildError&) {
        // A barcode Code 128 cannot carry: told to the user, never drawn.
    }
    return 0;
}
