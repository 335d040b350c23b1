// The suggested links: one check row per suggestion (those the shop holds already ticked and
// fixed), and "Add selected", which closes the sheet with the picked indexes while any is picked.
#pragma once

#include "features/links/model/link_records.h"

#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AppButton;
class QCheckBox;

class PresetsSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 20;
    // The sheet is at most this share of the window's height.
    static constexpr qreal kMaxHeight = 0.85;

    explicit PresetsSheet(QList<LinkPreset> presets, QWidget* parent = nullptr);

    const PresetPicks& picks() const { return picks_; }
    // The row of the preset at `index` in the list.
    QCheckBox* box(int row) const { return boxes_.value(row); }
    int rowCount() const { return int(boxes_.size()); }
    AppButton* addButton() const { return add_; }
    // A tap on the row at `row`, as the user gives it.
    void toggle(int row);

private:
    void sync_();

    QList<LinkPreset> presets_;
    PresetPicks picks_;
    QList<QCheckBox*> boxes_;
    AppButton* add_ = nullptr;
};

// The picked indexes in the order they were picked, or none when the sheet was closed otherwise.
QCoro::Task<std::optional<QList<int>>> showPresetsSheet(QList<LinkPreset> presets);
