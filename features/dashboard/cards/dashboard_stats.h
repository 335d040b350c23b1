// The repair counters of the dashboard: one card per status (ready, pending and in progress;
// awaiting approval and rejected only while the shop offers them or some repair holds them;
// delivered, cancelled, overdue), all in one row from 1100 pixels, 4 across from 560, else 2.
// A card shows the status's mark, its count counting up and its name; a tap opens the repair
// list on that status.
#pragma once

#include "ui/kit/buttons/pressable.h"
#include "ui/kit/layout/tile_grid.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AnimatedCount;
class QVBoxLayout;
class TextLine;

class StatCard : public Pressable {
    Q_OBJECT
public:
    static constexpr int kMark = 44;
    static constexpr int kRadius = 20;
    static constexpr int kPadding = 14;

    StatCard(QString code, qint64 count, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& code() const { return code_; }
    void setCount(qint64 count);
    AnimatedCount* countView() const { return count_; }
    TextLine* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString code_;
    AnimatedCount* count_;
    TextLine* label_;
};

class DashboardStats : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    static constexpr int kOneRowFrom = 1100;
    static constexpr int kFourFrom = 560;

    // The columns for `tiles` cards: all of them in one row from 1100 pixels, 4 from 560, else 2.
    static TileGrid::Shape shapeFor(int tiles);
    // The statuses with a card, in their order: awaiting and rejected only when `offered` holds
    // them or their count is above 0; never "unrepairable".
    static QStringList codes(const QMap<QString, qint64>& counts, const QStringList& offered);

    // `onTap` is given the status code, or "overdue".
    explicit DashboardStats(std::function<void(const QString& code)> onTap, QWidget* parent = nullptr);

    // The counts of an answer; the cards are made again only when the set of statuses changes.
    // `enter`: the cards come in with their entrance.
    void setCounts(const QMap<QString, qint64>& counts, const QStringList& offered, bool enter);

    TileGrid* grid() const { return grid_; }
    QList<StatCard*> cards() const;

private:
    std::function<void(const QString&)> onTap_;
    QVBoxLayout* layout_;
    TileGrid* grid_ = nullptr;
    QStringList codes_;
    QList<StatCard*> cards_;
};
