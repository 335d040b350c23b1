// "/dashboard", the shell's home: a greeting with the user's first name and today's date, a
// refresh button and, on a wide window for users who may add repairs, "Add repair"; under it the
// placeholders while the first answer comes, the error with a retry when it failed, and the
// dashboard itself once an answer is held. The page keeps nothing: everything comes from the
// account's `DashboardController`, which outlives it.
#pragma once

#include "core/state/obs_notifier.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QString>
#include <QTime>

#include <vector>

class AppButton;
class CircleBtn;
class DashboardBody;
class DashboardController;
class DashboardSkeleton;
class QVBoxLayout;

class DashboardPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kErrorHeight = 420;

    explicit DashboardPage(QWidget* parent = nullptr);
    ~DashboardPage() override;

    DashboardController* controller() const { return controller_; }

    // "Good morning, Deniz": the greeting of `at` and the first word of `name`.
    static UiText hello(const QString& name, QTime at = QTime::currentTime());
    // The text before the first blank; empty without a name.
    static QString firstName(const QString& name);

    // Parts, for the page's checks.
    CircleBtn* refreshButton() const { return refresh_; }
    AppButton* addButton() const { return add_; }
    DashboardSkeleton* skeleton() const { return skeleton_; }
    QWidget* errorBox() const { return errorBox_; }
    DashboardBody* content() const { return body_; }
    bool isWide() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void show_();
    void frameTexts_();
    void layoutFor_(bool wide);

    DashboardController* controller_;
    CircleBtn* refresh_;
    AppButton* add_;
    DashboardSkeleton* skeleton_;
    QWidget* errorBox_;
    QVBoxLayout* errorLayout_;
    DashboardBody* body_;
    bool wide_ = false;
    std::vector<Subscription> subs_;
};
