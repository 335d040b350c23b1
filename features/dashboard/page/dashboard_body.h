// The dashboard's content for the answer held: the announcements, the check-in card (made anew
// for each answer, and put in place once it has loaded, so the old one shows meanwhile), the
// counters, and the side cards (today, low stock, the month's money, the checklist) beside the
// latest repairs on a wide window, above them on a narrow one. A new answer changes what the
// widgets show in place; the entrance plays only the first time.
#pragma once

#include "features/dashboard/model/dashboard_data.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class DashboardController;
class DashboardStats;
class FinanceCard;
class LatestRepairs;
class LowStockCard;
class OnboardingCard;
class QBoxLayout;
class QVBoxLayout;
class TodayRow;

class DashboardBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStatsGap = 18;
    static constexpr int kWideGap = 20;
    static constexpr int kWideSideGap = 16;
    static constexpr int kNarrowGap = 14;
    static constexpr int kAnnouncementGap = 12;

    explicit DashboardBody(DashboardController* controller, QWidget* parent = nullptr);
    ~DashboardBody() override;

    // What the controller holds now.
    void showAnswer();
    // Only the announcements, after a dismissal.
    void showAnnouncements();
    void setWide(bool wide);
    bool isWide() const { return wide_; }

    // Parts, for the page's checks.
    QWidget* announcements() const { return announcements_; }
    // The check-in card on screen (null before the first has loaded).
    QWidget* attendanceCard() const { return card_; }
    DashboardStats* stats() const { return stats_; }
    TodayRow* today() const { return today_; }
    LowStockCard* lowStock() const { return lowStock_; }
    FinanceCard* finance() const { return finance_; }
    OnboardingCard* onboarding() const { return onboarding_; }
    LatestRepairs* latest() const { return latest_; }
    QWidget* sideColumn() const { return side_; }

    // Where the dashboard leads: a section of the shell, with its argument.
    static void goSection(const QString& route, const std::optional<Json>& args = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCard_();
    void arrange_();
    void openStep_(const QString& step);

    DashboardController* controller_;
    bool wide_ = false;
    bool entered_ = false;
    QWidget* announcements_;
    QVBoxLayout* announcementsLayout_;
    QList<DashboardAnnouncement> shownAnnouncements_;
    QList<QPointer<QWidget>> announcementCards_;
    QWidget* attendanceHost_;
    QVBoxLayout* attendanceLayout_;
    QPointer<QWidget> card_;
    QPointer<QWidget> comingCard_;
    std::shared_ptr<const DashboardData> cardFor_;
    DashboardStats* stats_;
    QWidget* arrangement_;
    QBoxLayout* arrangementLayout_;
    QWidget* side_;
    QVBoxLayout* sideLayout_;
    TodayRow* today_;
    LowStockCard* lowStock_;
    FinanceCard* finance_;
    OnboardingCard* onboarding_;
    // The side cards as placed, each in its entrance.
    QList<QWidget*> sideSlots_;
    LatestRepairs* latest_;
};
