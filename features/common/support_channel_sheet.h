// The sheet that asks which support channel to open when the shop's account offers both
// WhatsApp and Telegram.
#pragma once

#include "core/session/support_contact.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/tv_icon.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QAbstractButton;

class SupportChannelSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr TvIcon kWhatsAppSign = AppIcons::whatsappLogo;
    static constexpr TvIcon kTelegramSign = AppIcons::telegramLogo;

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
