// "/connection-check": runs the six connection checks as soon as it opens and shows each row's
// state, detail and advice, a summary once a run is over, "Test again" and "Copy report".
// Nothing leaves the page except through the clipboard.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/diagnostics/connection_check_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>

class AppButton;
class CheckTile;
class ConnectionSummaryCard;
class QVBoxLayout;

class ConnectionCheckPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kTileFadeMs = 300;
    static constexpr int kTileStepMs = 60;

    explicit ConnectionCheckPage(QWidget* parent = nullptr);
    ~ConnectionCheckPage() override;

    ConnectionCheckController* controller() const { return controller_.get(); }
    QList<CheckTile*> tiles() const { return tiles_; }
    // The summary's text, empty while it is not shown (during a run).
    QString summaryText() const;
    bool summaryOk() const;
    AppButton* againButton() const { return again_; }
    AppButton* copyButton() const { return copy_; }

    // Puts the report on the clipboard and says so.
    void copyReport();

private:
    void showRows_();
    void showRunning_(bool running);
    void retranslate_();

    OwnedController<ConnectionCheckController> controller_;
    ConnectionSummaryCard* summary_ = nullptr;
    QWidget* tilesHost_ = nullptr;
    QVBoxLayout* tilesLayout_ = nullptr;
    QList<CheckTile*> tiles_;
    AppButton* again_ = nullptr;
    AppButton* copy_ = nullptr;
    bool freshRun_ = false;
    Subscription checksSub_;
    Subscription runningSub_;
};
