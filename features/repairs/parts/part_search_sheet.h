// Booking a stock part on a repair: a search sheet (the empty text at once, then 320 ms after
// the last keystroke; a tap picks a part), a quantity sheet, then the booking.
#pragma once

#include "core/state/obs.h"
#include "features/repairs/parts/repair_part_records.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class PartSearch;
class QVBoxLayout;
class RepairPartsController;
class SearchField;
class TextLine;

class PartSearchSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeightShare = 0.78;

    PartSearchSheet(RepairPartsController* parts, QString currency, QWidget* parent = nullptr);
    ~PartSearchSheet() override;

    PartSearch* search() const { return search_; }
    SearchField* field() const { return field_; }
    // The rows shown now, one per result.
    QList<QWidget*> rows() const;
    // The "nothing found" or "failed" line, when shown.
    TextLine* emptyLine() const { return empty_; }
    // Closes the sheet with the result at `index`.
    void pick(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildHeader_(QVBoxLayout* col);
    QWidget* buildResults_();
    QWidget* buildEmpty_();
    void followSearch_(QWidget* scroll, QWidget* emptyBox);
    void rebuild_();

    QString currency_;
    bool finance_ = false;
    std::unique_ptr<Obs<QString>> text_;
    PartSearch* search_;
    SearchField* field_ = nullptr;
    QWidget* progress_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    TextLine* empty_ = nullptr;
    std::vector<Subscription> subs_;
    QList<QWidget*> rows_;
    bool started_ = false;
};

class QtySheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScaleMs = 160;

    explicit QtySheet(const PartSearchItem& item, QWidget* parent = nullptr);

    int qty() const { return qty_; }
    int max() const { return item_.maxQty(); }
    void step(int by);
    QWidget* minusButton() const { return minus_; }
    QWidget* plusButton() const { return plus_; }
    AppButton* addButton() const { return add_; }

private:
    void sync_();

    PartSearchItem item_;
    int qty_ = 1;
    QWidget* minus_ = nullptr;
    QWidget* plus_ = nullptr;
    TextLine* number_ = nullptr;
    AppButton* add_ = nullptr;
};

// The whole road: search, quantity, booking. Nothing is booked when a sheet is dismissed.
QCoro::Task<> showPartPicker(RepairPartsController* parts, QString currency);
