// Today's two figures side by side: the repairs taken in today and those due today.
#pragma once

#include "features/dashboard/model/dashboard_data.h"

#include <QWidget>

class AnimatedCount;

class TodayRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    explicit TodayRow(QWidget* parent = nullptr);

    void setToday(const DashboardToday& today);
    AnimatedCount* received() const { return received_; }
    AnimatedCount* dueToday() const { return due_; }

private:
    AnimatedCount* received_;
    AnimatedCount* due_;
};
