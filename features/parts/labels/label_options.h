// What a run of barcode labels is printed on and what each label shows: the papers in the order the
// label sheet offers them, and the four options the sheet starts from the shop's label settings
// (the "label" map of the stock list) and remembers for the shop.
#pragma once

#include "core/state/ui_text.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

struct LabelPaper {
    static constexpr const char* kDefault = "label_50x30";
    // Columns and rows of labels on an A4 sheet.
    static constexpr int kSheetColumns = 3;
    static constexpr int kSheetRows = 8;
    static constexpr int kPerSheet = kSheetColumns * kSheetRows;

    QString key;
    // One label, in millimetres.
    double widthMm = 0;
    double heightMm = 0;
    // Labels on A4 sheets of 24 rather than one label to a page of its own size.
    bool a4 = false;

    // The eight papers, in the order of the sheet's chips.
    static const QList<LabelPaper>& all();
    static bool known(const QString& key);
    // The paper of `key`; that of "label_50x30" for a key outside the table.
    static const LabelPaper& of(const QString& key);

    // The chip's text: "labels.paper_label" with the size written without decimals, the roll's or
    // the sheet's own text.
    TextKey name() const;
};

struct LabelOptions {
    // The lines a label may leave out, in the order of the sheet's chips.
    enum class Line {
        store,
        price,
        sku
    };
    static const QList<Line>& lines();
    // "show_store", "show_price", "show_sku".
    static QString key(Line line);

    QString paper = QString::fromLatin1(LabelPaper::kDefault);
    bool showStore = true;
    bool showPrice = true;
    bool showSku = false;

    // A paper outside the table gives "label_50x30"; a line option that is absent keeps its
    // default, a present one reads as `JsonRead::boolv` reads it.
    static LabelOptions from(const Json& settings);
    bool shows(Line line) const;
    void setShows(Line line, bool shown);
    // {"paper", "show_store", "show_price", "show_sku"}, as "parts_label_settings" takes it.
    Json toJson() const;

    bool operator==(const LabelOptions&) const = default;
};
