// The close-out of a ticket that ends without a finished repair, asked when the service refuses
// the change with "need_close": the fee the customer still pays, whether what he paid above it
// was given back, and whether the used parts go back to stock. Closes with {close_fee,
// close_refund, close_parts} or {close_skip: 1}; sends nothing itself.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/repairs/status/repair_status_flow.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AmountRow;
class AppButton;
class AppTextField;
class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;
class TextButton;
class TextLine;

class CloseSheet : public QWidget {
    Q_OBJECT
public:
    explicit CloseSheet(const Json& body, QWidget* parent = nullptr);
    ~CloseSheet() override;

    const CloseOut& closeOut() const { return close_; }
    double typedFee() const;
    bool refund() const { return refund_; }
    bool partsBack() const { return partsBack_; }
    CloseOut::Figures figures() const { return close_.figures(typedFee(), refund_); }

    AppTextField* feeField() const { return field_; }
    QWidget* refundBox() const { return refundBox_; }
    QAbstractButton* refundYes() const { return yes_; }
    QAbstractButton* refundNo() const { return no_; }
    QAbstractButton* partsBox() const { return parts_; }
    TextLine* refundYesText() const { return yesText_; }
    TextLine* partsText() const { return partsText_; }
    AmountRow* newTotalRow() const { return newTotal_; }
    AmountRow* owedRow() const { return owed_; }
    TextLine* foot() const { return foot_; }
    TextLine* title() const { return title_; }
    AppButton* okButton() const { return ok_; }
    TextButton* skipButton() const { return skip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader_(QVBoxLayout* column);
    void buildFee_(QVBoxLayout* column);
    QWidget* buildRefund_();
    QHBoxLayout* buildParts_();
    void buildTotals_(QVBoxLayout* column);
    void buildActions_(QVBoxLayout* column);
    void refresh_();

    CloseOut close_;
    Obs<QString> text_{QStringLiteral("0")};
    bool refund_ = true;
    bool partsBack_ = true;
    TextLine* title_;
    AppTextField* field_;
    QWidget* refundBox_;
    TextLine* question_;
    QAbstractButton* yes_;
    QAbstractButton* no_;
    QAbstractButton* parts_ = nullptr;
    TextLine* yesText_;
    TextLine* noText_;
    TextLine* partsText_ = nullptr;
    AmountRow* newTotal_;
    AmountRow* owed_;
    TextLine* foot_;
    AppButton* ok_;
    TextButton* skip_;
};

QCoro::Task<std::optional<Json>> showCloseSheet(Json body);
