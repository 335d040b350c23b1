// One brand of the ready-made tree: a letter tile, the name with its counts, the "+p" pill of
// the picks, "All" with its three states and the chevron, or, for a brand without models, the
// shop's mark or its own box. Opened, it shows the brand's model chips that pass the search; they
// are built only while it is open.
#pragma once

#include "features/settings/catalog/ready_catalog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CatalogReadyController;
class ChoiceChip;
class QCheckBox;
class QVariantAnimation;
class TextLine;

class ReadyBrandCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 14;
    static constexpr int kTurnMs = 160;

    ReadyBrandCard(CatalogReadyController* controller, ReadyBrand brand, QWidget* parent = nullptr);
    ~ReadyBrandCard() override;

    const ReadyBrand& brand() const { return brand_; }
    // Reads the page's state again: counts, boxes, the open state and the chips.
    void refresh();

    // Parts, for the page's checks.
    QWidget* header() const { return header_; }
    TextLine* subtitle() const { return subtitle_; }
    // The "+p" pill's text while models are picked; empty otherwise.
    QString pickedText() const;
    QCheckBox* allBox() const { return all_; }
    QCheckBox* brandBox() const { return brandBox_; }
    QWidget* haveTag() const { return have_; }
    // The model chips, while open.
    QList<ChoiceChip*> chips() const { return chips_; }
    bool isOpen() const { return open_; }
    // The letter tile's colour: success while the shop has every model, else the primary one.
    QColor letterColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildChips_();
    void dropChips_();
    void paintChips_();

    QPointer<CatalogReadyController> controller_;
    ReadyBrand brand_;
    QWidget* header_ = nullptr;
    QWidget* letter_ = nullptr;
    TextLine* subtitle_ = nullptr;
    QWidget* pill_ = nullptr;
    QCheckBox* all_ = nullptr;
    QWidget* chevron_ = nullptr;
    QCheckBox* brandBox_ = nullptr;
    QWidget* have_ = nullptr;
    QWidget* chipsHost_ = nullptr;
    QList<ChoiceChip*> chips_;
    QList<ReadyModel> chipModels_;
    bool open_ = false;
    bool picked_ = false;
};
