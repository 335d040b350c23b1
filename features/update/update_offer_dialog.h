// The dialog that offers an optional update, at most once per run. "Later" remembers the
// version so it is not offered again on this computer; "Update now" opens the download.
#pragma once

#include "features/update/update_check.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class AppButton;
class QAbstractButton;

class UpdateOfferDialog : public QWidget {
    Q_OBJECT
public:
    explicit UpdateOfferDialog(UpdateOffer offer, QWidget* parent = nullptr);

    // Shows the dialog and acts on the answer; a dismissed dialog changes nothing.
    static QCoro::Task<> show(UpdateOffer offer);
    // The presenter `UpdateCheck` is given: shows the dialog without waiting for it.
    static void present(const UpdateOffer& offer);

    const UpdateOffer& offer() const { return offer_; }
    QAbstractButton* laterButton() const { return later_; }
    AppButton* nowButton() const { return now_; }

private:
    UpdateOffer offer_;
    QAbstractButton* later_ = nullptr;
    AppButton* now_ = nullptr;
};
