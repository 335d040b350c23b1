// Opens links outside the application: web pages, mail, telephone numbers and WhatsApp chats,
// the last in the WhatsApp application or its web client as the user chose.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class Launch {
public:
    Launch() = delete;

    static constexpr const char* kShortHost = "wa.me";          // click-to-chat links
    static constexpr const char* kApiHost = "api.whatsapp.com"; // the older form of those links
    static constexpr const char* kWebHost = "web.whatsapp.com"; // the web client

    // What the mode dialog answered: "app" or "web", and whether to remember it.
    struct WhatsAppChoice {
        QString mode;
        bool remember = true;
    };
    // Shows the mode dialog with the remembered mode (if any) selected; none when dismissed.
    using WhatsAppChooser = std::function<QCoro::Task<std::optional<WhatsAppChoice>>(std::optional<QString> current)>;
    static void setWhatsAppChooser(WhatsAppChooser chooser);
    // Told, with a translated message, when a link is refused; the error toast listens here.
    static void setErrorHook(std::function<void(const QString& message)> hook);

    // Each gives whether something was opened. Only http, https, mailto, tel and WhatsApp
    // addresses are opened; any other link is refused and reported through the error hook.
    static QCoro::Task<bool> url(QString link);
    static QCoro::Task<bool> whatsapp(QString phone, QString text = {});
    static QCoro::Task<bool> call(QString phone);
    // In an in-app browser view where the platform has one, else outside.
    static QCoro::Task<bool> page(QString link);
    // The mode dialog; stores the choice when asked to remember it. None when dismissed.
    static QCoro::Task<std::optional<QString>> chooseWhatsApp();

    static bool isAllowed(const QUrl& url);

private:
    static bool isWhatsApp_(const QString& link);
    static QCoro::Task<bool> whatsApp_(QString link);
    static std::optional<QUrl> parse_(const QString& link);
    // Refuses a link whose scheme is not allowed, then hands it to the URL launcher.
    static bool open_(const QUrl& url, bool inApp = false);
};
