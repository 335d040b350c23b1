// How the customer is asked to approve a repair's price: a WhatsApp message with the approval
// link, one with the price only, or no message. The sheet sends its own request
// (repairs_approval_request) and may set the price on the way.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AppTextField;
class TextLine;

// One way to ask: its tinted icon, title and hint; drawn faint and deaf when not offered.
class ApprovalModeCard : public QWidget {
    Q_OBJECT
public:
    ApprovalModeCard(const QString& mode, bool offered, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& mode() const { return mode_; }
    bool isOffered() const { return offered_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mode_;
    bool offered_;
};

class ApprovalSheet : public QWidget {
    Q_OBJECT
public:
    explicit ApprovalSheet(const Json& repair, QWidget* parent = nullptr);
    ~ApprovalSheet() override;

    AppTextField* priceField() const { return price_; }
    const QString& priceText() const { return priceText_.get(); }
    const QList<ApprovalModeCard*>& cards() const { return cards_; }
    ApprovalModeCard* card(const QString& mode) const;
    TextLine* noPhone() const { return noPhone_; }
    bool isBusy() const { return busy_; }

private:
    friend QCoro::Task<> sendApproval(QPointer<ApprovalSheet> sheet, QString mode);
    void send_(const QString& mode);
    void setBusy_(bool busy);

    Json repair_;
    Obs<QString> priceText_;
    AppTextField* price_;
    QList<ApprovalModeCard*> cards_;
    TextLine* noPhone_ = nullptr;
    bool busy_ = false;
};

// True only when the sheet closed after a successful request.
QCoro::Task<bool> showApprovalSheet(Json repair);
