// "/settings": every settings page the signed-in user may open, as tiles in three groups (the
// shop, the team, the user's own account), then the web dashboard note, the application's
// preferences (language, appearance, animations, support), the legal pages with the account
// deletion, and the version.
#pragma once

#include "features/settings/hub/hub_entries.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QPointer>

#include <memory>

class SettingsRow;
class Subscription;
class TextLine;
class TileGrid;
class ToggleSwitch;

class SettingsHubPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1100;
    static constexpr int kGap = 10;
    // Three columns above this width, two above the next, else one.
    static constexpr int kThreeAbove = 860;
    static constexpr int kTwoAbove = 520;

    static TileGrid* makeGrid();

    explicit SettingsHubPage(QWidget* parent = nullptr);
    ~SettingsHubPage() override;

    // Parts, for tests: the routes of each group shown, in order; a group's grid; a tile by its
    // route; a preference or legal row by name ("language", "appearance", "animations",
    // "support", "legal.<key>", "delete").
    QList<QStringList> groupRoutes() const;
    TileGrid* grid(int group) const;
    QWidget* tile(const QString& route) const;
    SettingsRow* row(const QString& name) const;
    QString trailingText(const QString& name) const;
    ToggleSwitch* animationsSwitch() const;
    TextLine* footer() const { return footer_; }

private:
    QWidget* group_(const HubGroup& group, int& index);
    QWidget* tile_(const HubEntry& entry);
    QWidget* preferences_();
    QWidget* legal_();
    void syncTheme_();
    void syncMotion_();

    QList<QStringList> routes_;
    QList<TileGrid*> grids_;
    QPointer<QWidget> prefs_;
    QPointer<QWidget> legal_card_;
    QPointer<ToggleSwitch> motion_;
    QPointer<SettingsRow> motionRow_;
    QPointer<SettingsRow> themeRow_;
    QPointer<TextLine> languageName_;
    QPointer<TextLine> themeName_;
    TextLine* footer_ = nullptr;
    std::unique_ptr<Subscription> motionSub_;
};
