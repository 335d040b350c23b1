// The repairs list's filter sheet: the sort, the technician (from the form lookups, loaded in
// the background; a technician's own sheet has no such section and asks nothing) and the
// receive period. Its edits go back only through Show results or Reset; any other close
// discards them.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/date_range.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

template <class T>
class PillTabs;
class AppButton;
class QHBoxLayout;
class QVBoxLayout;
class RepairLookups;
class TextButton;

// What the sheet closes with.
struct RepairFilterChoice {
    bool reset = false;
    QString sort;
    std::optional<Json> tech;
    std::optional<DateRange> dates;
};

class RepairFilterSheet : public QWidget {
    Q_OBJECT
public:
    // `lookups` is null for a technician: no technician section.
    RepairFilterSheet(QString sort, std::optional<Json> tech, std::optional<DateRange> dates, RepairLookups* lookups,
                      QWidget* parent = nullptr);
    ~RepairFilterSheet() override;

    const QString& sort() const { return sort_; }
    const std::optional<Json>& tech() const { return tech_; }
    const std::optional<DateRange>& dates() const { return dates_; }
    void setDates(std::optional<DateRange> dates);

    PillTabs<QString>* sortChips() const { return sortChips_; }
    // Null while the lookups are not loaded, and for a technician.
    PillTabs<qint64>* techChips() const { return techChips_; }
    QWidget* techProgress() const { return techProgress_; }
    bool hasTechSection() const { return techSection_ != nullptr; }
    AppButton* datesButton() const { return datesButton_; }
    TextButton* clearDates() const { return clearDates_; }
    AppButton* resetButton() const { return reset_; }
    AppButton* applyButton() const { return apply_; }

private:
    void buildSort_(QVBoxLayout* column);
    void buildTechSection_(QVBoxLayout* column);
    void buildDates_(QVBoxLayout* column);
    QHBoxLayout* buildButtons_();
    void buildTechs_();
    void showDates_();
    void pickDates_();

    QString sort_;
    std::optional<Json> tech_;
    std::optional<DateRange> dates_;
    RepairLookups* lookups_;
    PillTabs<QString>* sortChips_ = nullptr;
    QWidget* techSection_ = nullptr;
    QVBoxLayout* techColumn_ = nullptr;
    QWidget* techChipsBox_ = nullptr;
    QWidget* techProgress_ = nullptr;
    PillTabs<qint64>* techChips_ = nullptr;
    QList<Json> techs_;
    AppButton* datesButton_ = nullptr;
    TextButton* clearDates_ = nullptr;
    AppButton* reset_ = nullptr;
    AppButton* apply_ = nullptr;
    std::vector<Subscription> subs_;
};
