// Pull-to-refresh for a scrolling area, made for a mouse as well as for touch: pulling down
// at the top edge (a drag or the wheel past the top), the F5 key or `refresh()` run the
// action once, with the busy indicator shown until it is done. Never two runs at once.
#pragma once

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class RefreshIndicatorView;

class PullRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr int kDisplacement = 40;
    static constexpr qreal kStroke = 2.5;
    // How far a pull must go before it refreshes.
    static constexpr int kTrigger = 2 * kDisplacement;

    PullRefresh(QAbstractScrollArea* area, std::function<QCoro::Task<void>()> onRefresh);
    ~PullRefresh() override;

    // Runs the action unless a run is under way.
    void refresh();
    bool isRefreshing() const { return refreshing_; }
    // How far the current pull has gone (0 when none).
    qreal pull() const { return pull_; }

Q_SIGNALS:
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool atTop_() const;
    void setPull_(qreal pull);
    void release_();
    static QCoro::Task<> run_(QPointer<PullRefresh> self, std::function<QCoro::Task<void>()> action);

    QAbstractScrollArea* area_ = nullptr; // the parent: outlives this
    QPointer<QWidget> viewport_;
    std::function<QCoro::Task<void>()> onRefresh_;
    RefreshIndicatorView* indicator_ = nullptr;
    bool refreshing_ = false;
    bool dragging_ = false;
    qreal dragStartY_ = 0;
    qreal pull_ = 0;
    qint64 lastWheelMs_ = 0;
};
