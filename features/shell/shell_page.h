// The page of "/app": the signed-in frame around the one content navigator, wide or phone by
// the window's width, with the acting bar above it while the owner is inside a staff account.
#pragma once

#include "ui/nav/route.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ActingBar;
class Navigator;
class SectionObserver;
class ShellController;
class ShellFrame;
class Subscription;

class ShellPage : public QWidget {
    Q_OBJECT
public:
    // `sections` builds the pages of the content navigator.
    explicit ShellPage(RouteFactory sections, QWidget* parent = nullptr);
    ~ShellPage() override;

    ShellController* controller() const;
    Navigator* content() const { return content_; }
    ShellFrame* frame() const;
    ActingBar* actingBar() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void chooseFrame_(bool rebuild = false);
    void syncActing_();
    // The back request that reaches "/app": the shell's own, then leaving the application.
    bool back_();

    QPointer<ShellController> controller_;
    Navigator* content_ = nullptr;
    QWidget* scope_ = nullptr;
    std::unique_ptr<SectionObserver> observer_;
    QPointer<ShellFrame> frame_;
    QPointer<ActingBar> acting_;
    std::unique_ptr<Subscription> profileSub_;
    QPointer<QWidget> watchedWindow_;
};
