/*
 * Picks one support channel and opens it through Launch. With both WhatsApp and Telegram set, the
 * installed chooser decides; with one set, that one opens; with neither, an e-mail is composed.
 */
#include "core/session/support_contact.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"

#include <QUrl>

namespace {

SupportChannelChooser& chooser()
{
    static SupportChannelChooser c;
    return c;
}

} // namespace

void setSupportChannelChooser(SupportChannelChooser c)
{
    chooser() = std::move(c);
}

QCoro::Task<> contactSupport(QString message)
{
    const SessionService* session = SessionService::I();
    // Without a session Telegram stays empty, so the chooser is not asked and the built-in values
    // alone decide between WhatsApp and e-mail.
    const QString whatsapp = session ? session->supportWhatsApp() : SessionService::builtInSupportWhatsApp();
    const QString telegram = session ? session->supportTelegram() : QString();
    const QString email = session ? session->supportEmail() : SessionService::builtInSupportEmail();

    if (!whatsapp.isEmpty() && !telegram.isEmpty()) {
        if (!chooser())
            co_return;
        // A copy, so that installing another chooser while the question is open cannot destroy the
        // callable whose coroutine is still running.
        const SupportChannelChooser ask = chooser();
        const std::optional<SupportChannel> channel = co_await ask();
        if (channel == SupportChannel::WhatsApp)
            co_await Launch::whatsapp(whatsapp, message);
        else if (channel == SupportChannel::Telegram)
            co_await Launch::url(telegram);
        // A dismissed question ends here too: it does not fall through to e-mail.
        co_return;
    }
    if (!whatsapp.isEmpty()) {
        co_await Launch::whatsapp(whatsapp, message);
        co_return;
    }
    if (!telegram.isEmpty()) {
        co_await Launch::url(telegram);
        co_return;
    }
    // Encoded, so that an address holding "?", "&" or "," cannot add fields or recipients.
    QString link = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(email, "@"));
    if (!message.isEmpty())
        link += QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(message));
    co_await Launch::url(link);
}
