// One fault of the guide's list: a card with the fault's icon in a tinted square, its title, its
// summary in at most two lines, and a mark when the shop has its own note on it. A tap anywhere
// on the card runs the handler.
#pragma once

#include "features/guide/guide_records.h"
#include "ui/kit/layout/app_card.h"

#include <functional>

class TextLine;

class FaultTile : public AppCard {
    Q_OBJECT
public:
    static constexpr int kSquare = 42;
    static constexpr int kRadius = 18;

    FaultTile(const GuideFaultSummary& fault, std::function<void()> onTap, QWidget* parent = nullptr);

    int faultId() const { return id_; }
    TextLine* titleLine() const { return title_; }
    // Null when the fault has no summary, or no note.
    TextLine* summaryLine() const { return summary_; }
    QWidget* noteMark() const { return note_; }

private:
    int id_;
    TextLine* title_ = nullptr;
    TextLine* summary_ = nullptr;
    QWidget* note_ = nullptr;
};
