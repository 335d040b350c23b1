// One device's blocks, laid out by the body's own width: from 820 px two columns of equal
// width (photo, specs, seller and buyer; the chips to the action button), below it one column.
// A reload puts the new blocks in the places that stand, at rest: they enter on the first show.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

// What the blocks' buttons do.
struct TradingDetailActions {
    std::function<void()> sell;
    std::function<void()> invoice;
};

class TradingDetailBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 820;
    static constexpr int kGap = 20;

    explicit TradingDetailBody(const Json& item, const TradingDetailActions& actions, QWidget* parent = nullptr);

    void refill(const Json& item, const TradingDetailActions& actions);
    bool isWide() const { return wide_; }
    // The blocks in the order they stand (the first column before the second), by object name;
    // empty places left out.
    QStringList order() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill_(const Json& item, const TradingDetailActions& actions);
    void arrange_(bool wide);

    bool wide_ = false;
    bool arranged_ = false;
    QVBoxLayout* outer_;
    QHBoxLayout* columns_;
    QVBoxLayout* start_;
    QVBoxLayout* end_;
    QWidget* columnsHost_;
    // photo, head, money, action, specs, seller, buyer: each a place that keeps its entrance.
    QList<QWidget*> places_;
    QList<QVBoxLayout*> slots_;
    QList<bool> present_ = QList<bool>(7, false);
};
