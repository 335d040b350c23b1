// "/links": the shop's saved web links. A search and the category chips with their counts over
// the pinned links and one section per category, each a grid of link tiles; a tap opens a link,
// its menu copies, pins, edits or deletes it. The header adds a link or opens the suggestions.
#pragma once

#include "core/state/owned_controller.h"
#include "features/links/links_controller.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/theme/tv_color.h"
#include "ui/theme/tv_icon.h"

#include <QList>

#include <optional>

template <class T>
class PillTabs;
class CircleBtn;
class QStackedLayout;
class QVBoxLayout;
class SearchField;
class StateView;
class LinkTile;

class LinksPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kTileGap = 10;

    // 3 columns from 900 pixels, 2 from 560, else 1.
    static TileGrid::Shape tileShape();

    explicit LinksPage(QWidget* parent = nullptr);
    ~LinksPage() override;

    LinksController* controller() const { return controller_.get(); }

    // What the page shows, for its checks.
    bool spinnerShown() const;
    bool errorShown() const;
    bool emptyShown() const;
    StateView* emptyView() const { return empty_; }
    SearchField* searchField() const { return search_; }
    PillTabs<QString>* chips() const { return chips_; }
    CircleBtn* presetsButton() const { return presetsButton_; }
    // The section headings' texts in their order, the pinned one first when shown.
    QStringList headings() const;
    // The ids of the tiles under the heading at `index`.
    QList<int> tileIds(int index) const;
    QList<TileGrid*> grids() const;
    LinkTile* tile(int id) const;
    // "Nothing here yet" is shown under the chips.
    bool nothingShown() const;

    // The user's intents, as the tiles, the menu and the header start them.
    void openMenu(const LinkItem& link);
    QCoro::Task<> runMenuAction(LinkItem link, QString action);
    QCoro::Task<> edit(std::optional<LinkItem> link);
    QCoro::Task<> openPresets();

private:
    void show_();
    QList<QWidget*> shown_() const;
    void showChips_();
    void showLists_();
    QWidget* section_(const UiText& title, TvIcon icon, TvColor color, const QList<LinkItem>& links,
                      const QString& name);
    QCoro::Task<> menu_(LinkItem link);

    OwnedController<LinksController> controller_;
    QStackedLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* errorHost_ = nullptr;
    QVBoxLayout* errorLayout_ = nullptr;
    StateView* empty_ = nullptr;
    QWidget* content_ = nullptr;
    SearchField* search_ = nullptr;
    PillTabs<QString>* chips_ = nullptr;
    QWidget* lists_ = nullptr;
    QVBoxLayout* listsLayout_ = nullptr;
    CircleBtn* presetsButton_ = nullptr;
};
