// The sheet that asks which support channel to open when the shop's account offers both
// WhatsApp and Telegram.
#pragma once

#include "ui/theme/tv_icon.h"
#include "core/session/support_contact.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QAbstractButton;

class SupportChannelSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr TvIcon kWhatsAppSign = TvIcon::regular(0xE5D0);
    static constexpr TvIcon kTelegramSign = TvIcon::regular(0xE5BC);

    explicit SupportChannelSheet(QWidget* parent = nullptr);

    // The chooser `contactSupport` is given: shows the sheet on the root navigator; none when
    // dismissed.
    static QCoro::Task<std::optional<SupportChannel>> choose();

    QAbstractButton* whatsAppRow() const { return whatsApp_; }
    QAbstractButton* telegramRow() const { return telegram_; }

private:
    QAbstractButton* whatsApp_ = nullptr;
    QAbstractButton* telegram_ = nullptr;
};
