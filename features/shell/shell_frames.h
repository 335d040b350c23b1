// The two frames around the shell's content navigator: the wide frame (header, sidebar, content
// panel) from 992 pixels up, the phone frame (top bar, content panel, floating bottom bar) below.
// Each takes the content (the navigator in its shell marker) into its content panel; the shell
// moves it between them.
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class Navigator;
class QBoxLayout;
class QScrollArea;
class SessionService;
class ShellController;
class Subscription;

// The sidebar's width in a window `windowWidth` pixels wide.
qreal sidebarWidth(int windowWidth);

class ShellFrame : public QWidget {
    Q_OBJECT
public:
    ~ShellFrame() override;
    // Hands the navigator back so that the next frame can take it.
    void release(QWidget* newParent);
    virtual bool isWide() const = 0;

protected:
    ShellFrame(ShellController* controller, QWidget* content, QWidget* parent);
    // Shows the entries for the session and the current section, through showEntries_.
    virtual void syncEntries_(const SessionService& session, const QString& current) = 0;
    // Builds the entries once and follows the section and the profile; the end of each frame's
    // constructor calls it.
    void follow_();
    // When the entries were built from `key`, only their active look is set anew (so that it can
    // ease from one entry to the next); else `layout` is emptied and `build` makes them again,
    // each through entry_().
    void showEntries_(QBoxLayout* layout, const QStringList& key, const std::function<bool(const QString&)>& isActive,
                      const std::function<void()>& build);
    // One entry (a NavEntry): remembered for its active look, and a tap on it goes to its section.
    QWidget* entry_(QWidget* entry, bool haptic);

    QPointer<ShellController> controller_;
    // The content navigator inside its shell marker.
    QPointer<QWidget> content_;

private:
    void sync_();

    // The entries shown and what they were built from: rebuilt only when that changes.
    QList<QPointer<QWidget>> entries_;
    QStringList shownKey_;
    std::unique_ptr<Subscription> sectionSub_;
    std::unique_ptr<Subscription> profileSub_;
    friend class WideFrame;
    friend class PhoneFrame;
};

class WideFrame : public ShellFrame {
    Q_OBJECT
public:
    WideFrame(ShellController* controller, QWidget* content, QWidget* parent = nullptr);
    bool isWide() const override { return true; }
    QWidget* sidebar() const { return sidebar_; }
    // How far the sidebar's entries are scrolled.
    int sidebarScroll() const;
    // Scrolls the entries to `y` once they are laid out that tall: a frame built again in place
    // of another (a new language) keeps the old one's place.
    void keepSidebarScroll(int y);

protected:
    void syncEntries_(const SessionService& session, const QString& current) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitSidebar_();
    QWidget* sidebar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    int pendingScroll_ = -1;
    QWidget* items_ = nullptr;
    QWidget* header_ = nullptr;
};

class PhoneFrame : public ShellFrame {
    Q_OBJECT
public:
    PhoneFrame(ShellController* controller, QWidget* content, QWidget* parent = nullptr);
    bool isWide() const override { return false; }
    QWidget* bottomBar() const { return bar_; }
    QWidget* centreButton() const { return centre_; }

protected:
    void syncEntries_(const SessionService& session, const QString& current) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCentre_(bool adds);
    void place_();
    QWidget* column_ = nullptr;
    QWidget* bar_ = nullptr;
    QWidget* centre_ = nullptr;
};
