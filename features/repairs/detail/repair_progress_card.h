// Where the repair stands: four steps from received to delivered on a track whose fill grows to
// the current step, their names under it, a note for a status off the main road (awaiting,
// rejected, unrepairable) and the approval card at the foot. A cancelled repair shows a banner
// in place of all of it.
#pragma once

#include "features/repairs/detail/repair_detail_figures.h"
#include "ui/kit/layout/app_card.h"

#include <QString>

class RepairProgressCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kDot = 36;
    static constexpr int kLabelWidth = 76;
    static constexpr int kFillMs = 900;

    // `approval` (taken over, may be null) goes under the note.
    RepairProgressCard(const QString& status, QWidget* approval, QWidget* parent = nullptr);

    const RepairProgress& progress() const { return progress_; }
    bool isBanner() const { return progress_.cancelled; }
    // The note's status, empty when none shows.
    QString noteStatus() const { return progress_.note; }

private:
    class Track;

    RepairProgress progress_;
};

// The customer's answer to the price, at the foot of the progress card: shown only while the
// repair awaits approval and the shop asks for it.
class RepairApprovalCard : public QWidget {
    Q_OBJECT
public:
    static bool visibleFor(const Json& repair, bool approvalOn);
    // "not_sent" when the repair's `approval` is empty.
    static QString stateOf(const Json& repair);

    RepairApprovalCard(const Json& repair, bool canEdit, std::function<void()> onAsk, QWidget* parent = nullptr);

    QString state() const { return state_; }
    // The ask or resend button, null when none is offered.
    QWidget* button() const { return button_; }

private:
    QString state_;
    QWidget* button_ = nullptr;
};
