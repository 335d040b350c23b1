// "/repairs/print": one repair's ticket in the shop's three layouts. The argument is the repair id.
// It fetches the print answer once, offers the layouts as cards (the choice is remembered), shows
// the paper size and a live preview of the chosen layout, and prints, shares the PDF or opens the
// customer's WhatsApp chat with the prepared text.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/repairs/print/repair_print_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>
#include <QString>

class AppButton;
class ErrorView;
class Pressable;
class QHBoxLayout;
class QWidget;
class TextLine;

class RepairPrintPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kCardsHeight = 92;
    static constexpr int kCardWidth = 200;
    static constexpr int kCardGap = 10;
    static constexpr int kCardPadding = 12;
    static constexpr int kCardRadius = 18;
    static constexpr int kCardIcon = 26;
    static constexpr int kChoiceMs = 280;
    static constexpr int kPreviewRadius = 22;
    static constexpr int kPreviewMaxPageWidth = 520;
    static constexpr int kWaHeight = 48;

    explicit RepairPrintPage(const Json& arguments = {}, QWidget* parent = nullptr);
    ~RepairPrintPage() override;

    RepairPrintController* controller() const { return controller_.get(); }

    // What the page shows now, for its checks: null while not shown.
    ErrorView* errorView() const;
    bool spinnerShown() const;
    // The layout cards in their order.
    QList<Pressable*> cards() const;
    QString chosenCard() const;
    QString paperText() const;
    // The preview: the error of a failed build (empty otherwise), and how many pages it shows.
    QString previewError() const;
    int previewPages() const;
    bool previewBuilding() const;
    AppButton* shareButton() const { return share_; }
    Pressable* whatsappButton() const;
    AppButton* printButton() const { return print_; }

private:
    class LayoutCard;
    class PreviewPages;
    class PreviewPane;
    class WaButton;

    void showPhase_();
    QWidget* loadedBody_();
    QWidget* buildCards_();
    QHBoxLayout* buildPaperLine_();
    QHBoxLayout* buildActions_();
    void showChoice_(bool animate);
    void showBusy_();
    void retranslate_();

    OwnedController<RepairPrintController> controller_;
    QWidget* spinner_ = nullptr;
    ErrorView* error_ = nullptr;
    QList<LayoutCard*> cards_;
    TextLine* paper_ = nullptr;
    PreviewPane* preview_ = nullptr;
    AppButton* share_ = nullptr;
    WaButton* whatsapp_ = nullptr;
    AppButton* print_ = nullptr;
    Subscription phaseSub_;
    Subscription profileSub_;
    Subscription busySub_;
    Subscription previewSub_;
};
