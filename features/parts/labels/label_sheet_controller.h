// The state behind the label sheet: the paper and lines chosen, the labels asked for each part,
// and the print and share actions. No widget here: the sheet shows what it holds; a failure is
// told as an error notice and the sheet stays as it was.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/parts/labels/label_options.h"
#include "features/parts/labels/product_label_pdf.h"
#include "features/parts/model/part_record.h"

#include <QHash>
#include <QList>

class LabelSheetController : public Controller {
    Q_OBJECT
public:
    static constexpr int kMaxCopies = 500;
    static constexpr const char* kJobName = "tolvaren_labels";
    static constexpr const char* kFileName = "tolvaren_labels.pdf";

    // `labelSettings`: the shop's remembered options (the stock list's "label"), empty for none.
    LabelSheetController(const QList<Json>& parts, const Json& labelSettings, QObject* parent = nullptr);

    // The listed parts, in list order.
    const QList<PartRecord>& parts() const { return parts_; }
    Obs<LabelOptions> options;
    // Labels per part id; every listed part starts with 1. Parts that share an id share a count.
    Obs<QHash<qint64, int>> copies;
    // Set while the labels are made, remembered and handed to the printer or the share.
    Obs<bool> busy{false};

    int copiesOf(qint64 partId) const { return copies.get().value(partId); }
    int total() const;
    // Each listed part with its count.
    QList<LabelItem> items() const;

    // A paper outside the table changes nothing.
    void choosePaper(const QString& key);
    void setShows(LabelOptions::Line line, bool shown);
    // Clamped to 0..500.
    void setCopies(qint64 partId, int count);
    void step(qint64 partId, int by);
    // Every listed part gets as many labels as it has in stock, at least 1 and at most 500.
    void matchStock();

    // Makes the labels and prints them (`share` false) or shares the PDF; nothing at a total of 0.
    // An admin's options are remembered for the shop on the way, without waiting for the answer.
    void run(bool share);

private:
    void remember_() const;

    QList<PartRecord> parts_;
};
