// The chips that join the staff list and the HR board's tabs: team, attendance today (only while
// the store uses attendance, or while it is the section shown), payroll and the attendance
// settings, the current one filled. The row scrolls sideways when it does not fit, with a plain
// wheel and a drag, and fades at an edge beyond which more chips lie.
//
// A tap on the current chip does nothing; "team" makes the staff list the shell's only page; any
// other chip is handed to `onTab` (the board switches its tab in place), or without one opens the
// board on that tab.
#pragma once

#include "core/state/obs_notifier.h"

#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <functional>

class ChoiceChip;
class QHBoxLayout;

class HrSectionBar : public QScrollArea {
    Q_OBJECT
public:
    static constexpr const char* kTeam = "team";
    static constexpr const char* kToday = "today";
    static constexpr const char* kPayroll = "payroll";
    static constexpr const char* kSettings = "settings";
    static constexpr int kGap = 8;
    static constexpr int kFadeWidth = 28;
    // A press that moves further than this is a drag, not a tap.
    static constexpr int kDragSlop = 8;

    explicit HrSectionBar(QString current, std::function<void(const QString&)> onTab = {},
                          QWidget* parent = nullptr);
    ~HrSectionBar() override;

    // The chips offered, in their order, for the store's attendance flag.
    static QStringList sections(const QString& current, bool attendanceOn);

    const QString& current() const { return current_; }
    QStringList keys() const;
    ChoiceChip* chip(const QString& key) const;
    // More chips lie beyond the start or the end edge.
    bool moreAtStart() const;
    bool moreAtEnd() const;

    QSize sizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild_();
    void tap_(const QString& key);
    void placeFades_();

    QString current_;
    std::function<void(const QString&)> onTab_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QList<QPointer<ChoiceChip>> chips_;
    QWidget* startFade_;
    QWidget* endFade_;
    // A left press on the row, and whether it has turned into a drag.
    bool pressed_ = false;
    bool dragging_ = false;
    // The chip under a drag is being told to let the press go.
    bool releasing_ = false;
    QPoint pressAt_;
    int pressScroll_ = 0;
    Subscription flagSub_;
};
