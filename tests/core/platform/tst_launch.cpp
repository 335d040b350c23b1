// Opening links outside the application: which links are opened and how, the WhatsApp modes and
// their remembered choice, the support contact, and the digits a WhatsApp link is built from.
#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/session/support_contact.h"
#include "core/state/locator.h"
#include "core/storage/app_storage.h"
#include "core/utils/wa_digits.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QTest>

namespace {

// The mode dialog as a test answers it.
struct ScriptedChooser {
    // No value plays a dialog that was dismissed.
    std::optional<Launch::WhatsAppChoice> answer;
    int asked = 0;
    // The mode the dialog was told to show as selected, kept from the last call.
    std::optional<QString> shownCurrent;

    // The returned function keeps a pointer to this object and reads answer only when it runs.
    // Tests can therefore set answer after init() has installed it, but the object must stay in
    // place as long as the hook is set.
    Launch::WhatsAppChooser fn()
    {
        return [this](std::optional<QString> current) -> QCoro::Task<std::optional<Launch::WhatsAppChoice>> {
            ++asked;
            shownCurrent = current;
            co_return answer;
        };
    }
};

} // namespace

// Every test starts with an empty store, a launcher that records instead of opening, no toasts and
// a chooser that answers as if dismissed.
class TstLaunch : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;
    std::unique_ptr<LauncherRegistry> reg_;
    QStringList toasts_;
    ScriptedChooser chooser_;

    // Valid only between init() and cleanup(), while reg_ holds the registry.
    RecordingLauncher& launcher() { return reg_->launcher; }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        reg_ = std::make_unique<LauncherRegistry>();
        toasts_.clear();
        // Assigned in place, so the address taken by fn() below stays the same from test to test.
        chooser_ = {};
        Launch::setErrorHook([this](const QString& m) { toasts_ << m; });
        Launch::setWhatsAppChooser(chooser_.fn());
    }

    void cleanup()
    {
        // The hooks point into this object and are process-wide, so they are taken out first. The
        // services in the Locator go before the store they may still use.
        Launch::setErrorHook({});
        Launch::setWhatsAppChooser({});
        setSupportChannelChooser({});
        Locator::reset();
        reg_.reset();
        store_.reset();
    }

    void waDigitsCases_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("digits");
        // A plus marks a number that already has its country code, so +90 is not added.
        QTest::newRow("plus sign") << "+1 234"
                                   << "+90"
                                   << "1234";
        // 00 at the start means the same as a plus: it is dropped and the given code is ignored.
        QTest::newRow("00 prefix") << "001 234"
                                   << "+90"
                                   << "1234";
        QTest::newRow("00 prefix, no code") << "001 234"
                                            << ""
                                            << "1234";
        // The leading zero is replaced by the digits of the code: 0234 with +1 gives 1234.
        QTest::newRow("national with code") << "0 234"
                                            << "+1"
                                            << "1234";
        // Only zeros leave no number, and the result is empty rather than the bare code.
        QTest::newRow("several zeros") << "00"
                                       << "+1"
                                       << "";
        // Without a code there is nothing to put in place of the zero, so it stays.
        QTest::newRow("national, no code") << "0 234"
                                           << ""
                                           << "0234";
        // Without a leading zero the number is taken as it is and the code is not put in front.
        QTest::newRow("no leading zero") << "234"
                                         << "1"
                                         << "234";
        QTest::newRow("no digits") << "call me"
                                   << "+1"
                                   << "";
        QTest::newRow("blanks around a plus") << "  +44 (20) 7946-0018 "
                                              << "+90"
                                              << "442079460018";
        // The digits are first turned into 0536; then the zero gives way to the code: 90 and 536.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٠٥٣٦") << "+90"
                                             << "90536";
    }
    void waDigitsCases()
    {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, digits);
        QCOMPARE(waDigits(phone, code), digits);
    }

    void onlyAllowedSchemesAreOpened_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.test/a?b=1" << true;
        QTest::newRow("http") << "http://example.test/" << true;
        QTest::newRow("mailto") << "mailto:help@example.test" << true;
        QTest::newRow("tel") << "tel:+123" << true;
        // Schemes are compared without regard to case.
        QTest::newRow("upper-case scheme") << "HTTPS://example.test/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://example.test/x" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("smb") << "smb://host/share" << false;
        QTest::newRow("custom handler") << "ms-settings:privacy" << false;
        // A link without a scheme is refused, not completed with https.
        QTest::newRow("no scheme") << "example.test/page" << false;
    }
    void onlyAllowedSchemesAreOpened()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        const auto out = runTask(Launch::url(link));
        QVERIFY(out.value);
        // A refusal is an ordinary result of false, not an exception, so the value is there in
        // both cases.
        QCOMPARE(*out.value, opened);
        QCOMPARE(launcher().calls.size(), opened ? 1 : 0);
        // A refused link gives exactly one message, an opened one none.
        QCOMPARE(toasts_.size(), opened ? 0 : 1);
        if (opened)
            QVERIFY(launcher().calls[0].mode == UrlLauncherPlugin::Mode::ExternalApplication);
        else
            QVERIFY(!toasts_[0].isEmpty());
    }

    void pageFallsBackToAnOutsideBrowser()
    {
        // The recording launcher starts without an in-app view, so the page goes to the outside
        // browser.
        QVERIFY(*runTask(Launch::page(QStringLiteral("https://example.test/help"))).value);
        QCOMPARE(launcher().calls.size(), 1);
        QVERIFY(launcher().calls[0].mode == UrlLauncherPlugin::Mode::ExternalApplication);

        launcher().inAppView = true;
        QVERIFY(*runTask(Launch::page(QStringLiteral("https://example.test/help"))).value);
        QVERIFY(launcher().calls[1].mode == UrlLauncherPlugin::Mode::InAppBrowserView);

        // Pages obey the same rule about schemes; the count below stays at two because the
        // launcher is not asked.
        QVERIFY(!*runTask(Launch::page(QStringLiteral("file:///tmp/x"))).value);
        QCOMPARE(launcher().calls.size(), 2);
    }

    void callKeepsOnlyDigitsAndPlus()
    {
        QVERIFY(*runTask(Launch::call(QStringLiteral("+90 (536) 766-16 19"))).value);
        QCOMPARE(launcher().urls(), QStringList{QStringLiteral("tel:+905367661619")});
    }

    void whatsAppAppFailureEndsInTheWebClient()
    {
        // A remembered mode means the chooser is not shown, which the last line of this test
        // checks.
        AppStorage::setWaMode(QStringLiteral("app"));
        launcher().failing = {QStringLiteral("whatsapp")};
        QVERIFY(
            *runTask(Launch::url(QStringLiteral("https://wa.me/905551112233?text=Your%20phone%20is%20ready"))).value);
        // Both attempts are recorded, the app first and then the web client. The wa.me path
        // becomes the phone parameter, and the text keeps its encoding, so %20 is not encoded a
        // second time.
        QCOMPARE(launcher().urls(),
                 (QStringList{QStringLiteral("whatsapp://send?phone=905551112233&text=Your%20phone%20is%20ready"),
                              QStringLiteral(
                                  "https://web.whatsapp.com/send?phone=905551112233&text=Your%20phone%20is%20ready")}));
        QCOMPARE(chooser_.asked, 0);
    }

    void whatsAppBuildsTheChatLink()
    {
        AppStorage::setWaMode(QStringLiteral("web"));
        QVERIFY(*runTask(Launch::whatsapp(QStringLiteral("+90 555 111"), QStringLiteral("a&b ç"))).value);
        // The phone is reduced to its digits. In the text & has to become %26, or it would end the
        // parameter, and ç becomes its two UTF-8 bytes, %C3%A7.
        QCOMPARE(launcher().urls(),
                 QStringList{QStringLiteral("https://web.whatsapp.com/send?phone=90555111&text=a%26b%20%C3%A7")});
        // The API host form, phone in the query.
        QVERIFY(*runTask(Launch::url(QStringLiteral("HTTPS://api.whatsapp.com/send?phone=123"))).value);
        // Without a text in the link no empty text parameter is added.
        QCOMPARE(launcher().urls().last(), QStringLiteral("https://web.whatsapp.com/send?phone=123"));
    }

    void chooserDismissedOpensNothing()
    {
        chooser_.answer = std::nullopt;
        const auto out = runTask(Launch::whatsapp(QStringLiteral("123")));
        // Dismissing the dialog ends normally with false: nothing is opened and no mode is stored.
        QCOMPARE(*out.value, false);
        QCOMPARE(chooser_.asked, 1);
        QVERIFY(launcher().calls.isEmpty());
        QVERIFY(!AppStorage::waMode());
    }

    void chooserChoiceIsRememberedOnlyWhenTicked()
    {
        // The second member is the tick for remembering: false uses the mode for this one link, so
        // the next call has to ask again.
        chooser_.answer = Launch::WhatsAppChoice{QStringLiteral("web"), false};
        QVERIFY(*runTask(Launch::whatsapp(QStringLiteral("123"))).value);
        QVERIFY(!AppStorage::waMode());
        QCOMPARE(launcher().urls().last(), QStringLiteral("https://web.whatsapp.com/send?phone=123"));

        chooser_.answer = Launch::WhatsAppChoice{QStringLiteral("app"), true};
        QVERIFY(*runTask(Launch::whatsapp(QStringLiteral("123"))).value);
        QCOMPARE(AppStorage::waMode(), std::optional<QString>(QStringLiteral("app")));
        // The app was chosen and its link opens, so there is no second attempt through the web
        // client here.
        QCOMPARE(launcher().urls().last(), QStringLiteral("whatsapp://send?phone=123"));

        // Changing the mode later shows the remembered one selected.
        chooser_.answer = Launch::WhatsAppChoice{QStringLiteral("web"), true};
        // Asks even though a mode is remembered, unlike whatsapp(), which would use the stored
        // one.
        QCOMPARE(*runTask(Launch::chooseWhatsApp()).value, std::optional<QString>(QStringLiteral("web")));
        QCOMPARE(chooser_.shownCurrent, std::optional<QString>(QStringLiteral("app")));
        // Two chats without a stored mode and this direct request make three.
        QCOMPARE(chooser_.asked, 3);
    }

    void supportContactFollowsTheProfile_data()
    {
        QTest::addColumn<QString>("support");
        QTest::addColumn<int>("chosen"); // -1: dismissed, 0: WhatsApp, 1: Telegram
        QTest::addColumn<QString>("opened");
        // The e-mail address is used only when both chat channels are empty; the next two rows
        // have an address as well and it is passed over.
        QTest::newRow("e-mail only") << R"({"email":"help@shop.test","whatsapp":"","telegram":""})" << -1
                                     << "mailto:help@shop.test?body=Hi%20there";
        QTest::newRow("WhatsApp only") << R"({"email":"x@y.test","whatsapp":"+90 555","telegram":""})" << -1
                                       << "https://web.whatsapp.com/send?phone=90555&text=Hi%20there";
        // The Telegram link is opened as it is, without the message that the other two channels
        // carry.
        QTest::newRow("Telegram only") << R"({"email":"x@y.test","whatsapp":"","telegram":"https://t.me/shop"})" << -1
                                       << "https://t.me/shop";
        QTest::newRow("both, Telegram chosen")
            << R"({"whatsapp":"1","telegram":"https://t.me/shop"})" << 1 << "https://t.me/shop";
        QTest::newRow("both, dismissed") << R"({"whatsapp":"1","telegram":"https://t.me/shop"})" << -1 << "";
    }
    void supportContactFollowsTheProfile()
    {
        QFETCH(QString, support);
        QFETCH(int, chosen);
        QFETCH(QString, opened);
        // With a stored mode the WhatsApp dialog stays out of the way, so the row depends on the
        // channel chooser alone.
        AppStorage::setWaMode(QStringLiteral("web"));
        // The support contact is read from the session, so the service has to be registered and
        // its profile saved before contactSupport() runs.
        SessionService* session = Locator::put(std::make_unique<SessionService>(), {}, true);
        session->save(Json{{"support", Json::parse(support.toStdString())}});
        int asked = 0;
        // Counts its calls in the local asked and plays the chosen column: a negative number
        // dismisses, 0 picks WhatsApp and any other number Telegram.
        setSupportChannelChooser([&asked, chosen]() -> QCoro::Task<std::optional<SupportChannel>> {
            ++asked;
            if (chosen < 0)
                co_return std::nullopt;
            co_return chosen == 0 ? SupportChannel::WhatsApp : SupportChannel::Telegram;
        });
        QVERIFY(runTask(contactSupport(QStringLiteral("Hi there"))).finished);
        QCOMPARE(launcher().urls(), opened.isEmpty() ? QStringList() : QStringList{opened});
        // The channel is asked for only when both are set. The check recognises those rows by
        // their names, so a new row with both channels has to begin with "both".
        QCOMPARE(asked, QString(QTest::currentDataTag()).startsWith(QLatin1String("both")) ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TstLaunch)
#include "tst_launch.moc"
