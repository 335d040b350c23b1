// The shell's "/more" section: what the phone frame has no room for. The user's card (photo,
// role, store, branch switch), the web site card for admins, tiles for the sections that are not
// on the bottom bar, the preferences and actions, the web dashboard note and the version.
#pragma once

#include "features/shell/profile_card.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QPointer>

#include <memory>

class MyPhoto;
class SiteCard;
class Subscription;
class TextLine;
class TileGrid;
class ToggleSwitch;

class MorePage : public PageScaffold {
    Q_OBJECT
public:
    explicit MorePage(QWidget* parent = nullptr);
    ~MorePage() override;

    // Parts, for tests.
    MyPhoto* photo() const;
    QWidget* branchButton() const { return branch_; }
    SiteCard* siteCard() const;
    TileGrid* tiles() const;
    ToggleSwitch* animationsSwitch() const;
    // A preference row by name: "notifications", "language", "appearance", "animations",
    // "whatsapp", "support", "logout".
    QWidget* row(const QString& name) const;
    // The text at a row's end, empty when it ends in a chevron or a switch.
    QString trailingText(const QString& name) const;

private:
    void rebuild_();
    void requestRebuild_();
    void syncProfile_();
    void syncMotion_();
    QWidget* userCard_();
    QWidget* preferences_();

    ProfileCard card_;
    QPointer<SiteCard> site_;
    QPointer<MyPhoto> photo_;
    QPointer<QWidget> branch_;
    QPointer<QWidget> branchSlot_;
    QPointer<TileGrid> tiles_;
    QPointer<ToggleSwitch> motion_;
    QPointer<QWidget> motionIcon_;
    QPointer<QWidget> prefs_;
    QPointer<TextLine> languageName_;
    std::unique_ptr<Subscription> profileSub_;
    std::unique_ptr<Subscription> motionSub_;
    bool rebuildQueued_ = false;
};
