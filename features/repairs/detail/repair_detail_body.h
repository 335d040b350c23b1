// The cards of one repair, laid out by the body's own width: from 860 pixels the hero and the
// progress card over two columns (device, parts and timeline on 3 parts of the width; photo,
// client, money and QR on 2), below it one column. A change of width across the step moves the
// same cards; nothing is built again. A reload puts the new answer into the places that stand:
// the cards enter on the first show only.
#pragma once

#include "features/repairs/detail/repair_detail_actions.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class RepairDetailController;

// What the photos and parts put in: the photo card and the parts card. Null for none.
struct RepairDetailInserts {
    QWidget* photo = nullptr;
    QWidget* parts = nullptr;
};

class RepairDetailBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 860;
    static constexpr int kGap = 14;

    RepairDetailBody(RepairDetailController* controller, const RepairDetailActions& actions,
                     RepairDetailInserts inserts = {}, QWidget* parent = nullptr);

    // The cards of the new answer, each in the place of the one it follows, shown at rest at once.
    void refill(RepairDetailController* controller, const RepairDetailActions& actions,
                RepairDetailInserts inserts = {});

    bool isWide() const { return wide_; }
    // The cards by their object names, in the order they stand now (columns left before right).
    QStringList order() const;
    QWidget* card(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Slot;
    void fill_(RepairDetailController* controller, const RepairDetailActions& actions, RepairDetailInserts inserts);
    QList<QWidget*> places_() const;
    void arrange_(bool wide);

    bool wide_ = false;
    bool arranged_ = false;
    QVBoxLayout* outer_ = nullptr;
    QHBoxLayout* columns_ = nullptr;
    QVBoxLayout* start_ = nullptr;
    QVBoxLayout* end_ = nullptr;
    QWidget* columnsHost_ = nullptr;
    QWidget* startHost_ = nullptr;
    QWidget* endHost_ = nullptr;
    // Each place as laid out (the card's slot, in its entrance where motion is on); a place
    // without a card is hidden.
    QWidget* hero_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* device_ = nullptr;
    QWidget* photo_ = nullptr;
    QWidget* money_ = nullptr;
    QWidget* parts_ = nullptr;
    QWidget* timeline_ = nullptr;
    QWidget* qr_ = nullptr;
    // The slots in the same order, holding the cards.
    QList<Slot*> slots_;
};

// What the page shows while its first load runs: shimmering boxes the size of the cards.
class RepairDetailSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit RepairDetailSkeleton(QWidget* parent = nullptr);
};
