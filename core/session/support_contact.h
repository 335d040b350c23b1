// Opens the support channel that the shop's account offers: WhatsApp, Telegram, or e-mail.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

enum class SupportChannel {
    WhatsApp,
    Telegram
};

// Asks which channel to use when the account offers both (the sheet); none when dismissed.
using SupportChannelChooser = std::function<QCoro::Task<std::optional<SupportChannel>>()>;
void setSupportChannelChooser(SupportChannelChooser chooser);

QCoro::Task<> contactSupport(QString message = {});
