// "/referral": the user's referral code and link (with a QR code of the link in a window wide
// enough for it), sharing and copying them, the commission totals, the withdrawal request, the
// shops that came through the link and the past requests.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/account/referral_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>

#include <vector>

class AnswerStack;
class AppButton;
class QrView;
class QVBoxLayout;
class StatTile;
class TextLine;

class ReferralPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    static constexpr int kQrSide = 110;
    // The QR code shows only in a window wider than this.
    static constexpr int kQrMinWindow = 420;

    explicit ReferralPage(QWidget* parent = nullptr);
    ~ReferralPage() override;

    ReferralController* controller() const { return controller_.get(); }

    // Parts, for tests; null until loaded.
    QWidget* codeChip() const { return codeChip_; }
    TextLine* codeLine() const { return code_; }
    AppButton* shareButton() const { return share_; }
    AppButton* copyLinkButton() const { return copyLink_; }
    QrView* qr() const { return qr_; }
    // The QR code's white tile, hidden in a narrow window.
    QWidget* qrTile() const { return qrTile_; }
    StatTile* figure(int index) const { return figures_.value(index); }
    AppButton* withdrawButton() const { return withdraw_; }
    TextLine* minimumLine() const { return minimum_; }
    // The rows of the two lists, in order.
    QList<QWidget*> referredRows() const;
    QList<QWidget*> withdrawalRows() const;
    TextLine* noneLine() const { return none_; }
    bool skeletonShown() const;
    bool errorShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_();
    QWidget* content_();
    QWidget* hero_();
    QWidget* figures_row_();
    void fill_(const ReferralData& d);
    void fitQr_();
    QCoro::Task<> askWithdrawal_();

    OwnedController<ReferralController> controller_;
    AnswerStack* stack_ = nullptr;
    QWidget* codeChip_ = nullptr;
    TextLine* code_ = nullptr;
    AppButton* share_ = nullptr;
    AppButton* copyLink_ = nullptr;
    QrView* qr_ = nullptr;
    QWidget* qrTile_ = nullptr;
    QList<StatTile*> figures_;
    AppButton* withdraw_ = nullptr;
    TextLine* minimum_ = nullptr;
    QWidget* referredTitle_ = nullptr;
    QVBoxLayout* referred_ = nullptr;
    QWidget* withdrawalsTitle_ = nullptr;
    QVBoxLayout* withdrawals_ = nullptr;
    TextLine* none_ = nullptr;
    std::vector<Subscription> subs_;
};
