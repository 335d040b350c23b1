// The ready-made catalogue: step 1 says what kind of shop it is (the shop types, saved on the
// service), step 2 shows the prepared tree of one type with what the shop already has and lets
// the user tick models and brands, which the bottom bar adds in one request. The catalogue page
// pushes it without a route name; it pops with true when an import added something.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/catalog/catalog_ready_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QUrl>

#include <vector>

class AppButton;
class ChipLine;
class ChoiceChip;
class ReadyBrandCard;
class QVBoxLayout;
class SearchField;
class TextLine;

class CatalogReadyPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    static constexpr int kTypePicture = 22;
    static constexpr int kLinePicture = 20;

    explicit CatalogReadyPage(QWidget* parent = nullptr);
    ~CatalogReadyPage() override;

    CatalogReadyController* controller() const { return controller_.get(); }

    // What the page shows, for its checks: 0 the placeholders, 1 the error view, 2 the two steps.
    int shownState() const;
    // Step 2's tree: 0 the placeholders, 1 the empty view, 2 the brands.
    int treeState() const;
    const QList<ChoiceChip*>& typeChips() const { return typeChips_; }
    const QList<ChoiceChip*>& lineChips() const { return lineChips_; }
    AppButton* saveTypesButton() const { return saveTypes_; }
    SearchField* searchField() const { return search_; }
    const QList<ReadyBrandCard*>& brandCards() const { return cards_; }
    QWidget* bottomBar() const { return bar_; }
    TextLine* pickedLine() const { return picked_; }
    AppButton* importButton() const { return import_; }

Q_SIGNALS:
    // An import added to the shop's catalogue.
    void imported();

private:
    QWidget* buildStep1_();
    QWidget* buildStep2_();
    QWidget* buildBottomBar_();
    void rebuild_();
    void refresh_();
    ChoiceChip* typeChip_(const ReadyType& type, bool line);
    void picture_(const ReadyType& type);

    OwnedController<CatalogReadyController> controller_;
    Obs<QString> searchText_;
    QWidget* skeleton_ = nullptr;
    QWidget* errorHost_ = nullptr;
    QWidget* steps_ = nullptr;
    QWidget* typesHost_ = nullptr;
    AppButton* saveTypes_ = nullptr;
    ChipLine* line_ = nullptr;
    SearchField* search_ = nullptr;
    QWidget* treeSkeleton_ = nullptr;
    QWidget* treeEmpty_ = nullptr;
    QWidget* treeHost_ = nullptr;
    QVBoxLayout* tree_ = nullptr;
    QWidget* bar_ = nullptr;
    TextLine* picked_ = nullptr;
    AppButton* import_ = nullptr;
    QList<ChoiceChip*> typeChips_;
    QList<ChoiceChip*> lineChips_;
    QList<ReadyBrandCard*> cards_;
    QHash<QString, QImage> pictures_;
    std::vector<Subscription> subs_;
};
