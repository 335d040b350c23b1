// The questions and refusals of `Launch` as the start-up wires them: the WhatsApp mode dialog,
// the support channel sheet and the error toast, shown on a real root navigator and answered
// with the mouse.
#include "app/app_start.h"
#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/session/support_contact.h"
#include "core/state/locator.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "features/common/support_channel_sheet.h"
#include "features/common/whatsapp_mode_dialog.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/stub_navigator.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Starts `task` and leaves it running; the outcome fills in when it ends.
template <class T, class V = std::conditional_t<std::is_void_v<T>, Done, T>>
std::shared_ptr<TaskOutcome<V>> start(QCoro::Task<T> task)
{
    // The outcome lives behind a shared pointer because the task ends after this function has
    // returned. A task without a result stores Done, so callers can treat both kinds alike.
    auto out = std::make_shared<TaskOutcome<V>>();
    // No event loop is handed over to wait in, so control comes back while the question is still
    // on screen. The test then answers it and polls finished with QTRY_VERIFY.
    task_runner_detail::drive<T, V>(std::move(task), out, QPointer<QEventLoop>());
    return out;
}

void click(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

void click(QWidget* w)
{
    click(w, w->rect().center());
}

// On the box itself, wherever its label ends.
void clickBox(QCheckBox* box)
{
    QStyleOptionButton option;
    // The style needs the box's own size and state to say where it draws the indicator. A click at
    // the centre of a wide check box could land past its label, where Qt does not toggle it.
    option.initFrom(box);
    click(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

} // namespace

// Each test gets a fresh store, launcher and root navigator. The usual course is to start a call,
// poll until its dialog or sheet is the top page, click in it, then poll for the outcome and
// compare the links the launcher recorded.
class TstLaunchWiring : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;
    std::unique_ptr<LauncherRegistry> reg_;
    std::unique_ptr<Navigator> root_;

    RecordingLauncher& launcher() { return reg_->launcher; }

    // Looks at the top page alone and unwraps the dialog or sheet frame around it. The result is
    // null while no frame is up or when its content is of another type, so the call doubles as the
    // condition to poll on.
    template <class T>
    T* shown() const
    {
        QWidget* top = root_->currentPage();
        if (auto* frame = qobject_cast<DialogFrame*>(top))
            return qobject_cast<T*>(frame->content());
        if (auto* frame = qobject_cast<SheetFrame*>(top))
            return qobject_cast<T*>(frame->content());
        return nullptr;
    }

    // Collects the lines at any depth in the order of the widget tree, so the expected lists fix
    // the order of the labels as well as their wording. The label of a check box is no TextLine
    // and has to be compared apart.
    static QStringList texts(const QWidget* w)
    {
        QStringList out;
        for (const TextLine* line : w->findChildren<TextLine*>())
            out << line->text();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppFonts::ensureLoaded();
        // Reduced motion is reported for the whole run, and the provider is in place before init()
        // so that it is there from the start.
        Motion::setReduceMotionProvider([] { return true; });
        Motion::init();
        // The language is fixed to English because the tests compare literal texts such as "Open
        // WhatsApp with?".
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
        AppTheme::apply(*qApp);
    }

    void init()
    {
        store_ = std::make_unique<TempStore>();
        reg_ = std::make_unique<LauncherRegistry>();
        root_ = makeNavigator(true);
        // The window is wide enough that the dialog's width is bounded by its own maximum and not
        // by lack of room.
        root_->resize(1100, 720);
        root_->start(QStringLiteral("/app"));
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));

        // Only the wiring of the start, on this navigator.
        QWidget view;
        bool wired = false;
        // The steps are picked by name and the others are not run. The view they are given dies at
        // the end of init(), so what the launching step installs has to work without it.
        for (const AppStart::Step& step : AppStart::steps(&view)) {
            if (step.name == QLatin1String("launching")) {
                step.run();
                wired = true;
            }
        }
        // If no step had the name, the hooks would stay empty and the tests would run into
        // timeouts; this stops them at the cause.
        QVERIFY(wired);
    }

    void cleanup()
    {
        // The choosers and the hook are static and outlast a test, so they are emptied before the
        // navigator they were wired to is destroyed. The rest goes in the reverse order of init(),
        // the store last.
        Launch::setWhatsAppChooser({});
        Launch::setErrorHook({});
        setSupportChannelChooser({});
        root_.reset();
        Locator::reset();
        reg_.reset();
        store_.reset();
    }

    void whatsAppModeDialog_data()
    {
        // An empty url means that no link may be opened, and an empty stored that no mode may be
        // remembered.
        QTest::addColumn<QString>("answer"); // dismiss, app, web
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("stored");
        // The box stays ticked here, which shows that leaving the dialog without an answer stores
        // nothing even then.
        QTest::newRow("dismissed") << "dismiss" << true << false << ""
                                   << "";
        // The number "+90 555 111" has to arrive as 90555111, without plus and spaces, and the
        // space in "Hi there" as %20.
        QTest::newRow("web, box unticked")
            << "web" << false << true << "https://web.whatsapp.com/send?phone=90555111&text=Hi%20there"
            << "";
        QTest::newRow("app, box ticked") << "app" << true << true << "whatsapp://send?phone=90555111&text=Hi%20there"
                                         << "app";
    }
    void whatsAppModeDialog()
    {
        QFETCH(QString, answer);
        QFETCH(bool, remember);
        QFETCH(bool, opened);
        QFETCH(QString, url);
        QFETCH(QString, stored);

        auto out = start(Launch::whatsapp(QStringLiteral("+90 555 111"), QStringLiteral("Hi there")));
        QTRY_VERIFY(shown<WhatsAppModeDialog>());
        WhatsAppModeDialog* dialog = shown<WhatsAppModeDialog>();
        // Becomes null when the dialog is destroyed, which lets the test check later that closing
        // also frees the widget.
        const QPointer<WhatsAppModeDialog> alive(dialog);
        QCOMPARE(texts(dialog),
                 (QStringList{QStringLiteral("Open WhatsApp with?"), QStringLiteral("WhatsApp app"),
                              QStringLiteral("Installed on this computer"), QStringLiteral("WhatsApp Web"),
                              QStringLiteral("In the browser (web.whatsapp.com)")}));
        QCOMPARE(dialog->rememberBox()->text(), QStringLiteral("Remember my choice on this device"));
        QVERIFY(dialog->rememberBox()->isChecked());
        // Nothing remembered: neither mode shows selected.
        QVERIFY(!dialog->appChoice()->isChecked());
        QVERIFY(!dialog->webChoice()->isChecked());
        // Narrower than the kit's dialogs may be, on a window with room for more.
        auto* frame = qobject_cast<DialogFrame*>(root_->currentPage());
        QVERIFY(frame->surface().width() <= WhatsAppModeDialog::kMaxWidth);
        QVERIFY(frame->surface().width() >= DialogFrame::kMinWidth);
        QCOMPARE(dialog->width(), frame->surface().width());

        // The box starts out ticked, so only the rows that must not remember need a click on it.
        if (!remember) {
            clickBox(dialog->rememberBox());
            QVERIFY(!dialog->rememberBox()->isChecked());
        }
        if (answer == QLatin1String("dismiss"))
            QVERIFY(root_->handleBack());
        else
            click(answer == QLatin1String("app") ? dialog->appChoice() : dialog->webChoice());

        QTRY_VERIFY(out->finished);
        QVERIFY(!out->error);
        QCOMPARE(*out->value, opened);
        // Polled separately, since the outcome may be there before the widget has been deleted.
        // From here on the plain dialog pointer must not be used.
        QTRY_VERIFY(!alive);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/app")});
        QCOMPARE(launcher().urls(), url.isEmpty() ? QStringList() : QStringList{url});
        QCOMPARE(AppStorage::waMode().value_or(QString()), stored);

        // The next chat asks again unless the answer was remembered.
        launcher().calls.clear();
        // No text is passed this time, so the link ends after phone=1. The row that stored "app"
        // gets there without a question; the other two see the dialog again, and going back yields
        // false.
        auto again = start(Launch::whatsapp(QStringLiteral("1")));
        if (stored.isEmpty()) {
            QTRY_VERIFY(shown<WhatsAppModeDialog>());
            QVERIFY(root_->handleBack());
            QTRY_VERIFY(again->finished);
            QCOMPARE(*again->value, false);
            QVERIFY(launcher().calls.isEmpty());
        } else {
            QTRY_VERIFY(again->finished);
            QCOMPARE(*again->value, true);
            QVERIFY(!shown<WhatsAppModeDialog>());
            QCOMPARE(launcher().urls(), QStringList{QStringLiteral("whatsapp://send?phone=1")});
        }
    }

    // Changing the mode later: the remembered one shows selected, and the new one replaces it.
    void rememberedModeShowsSelected()
    {
        // Stored before the dialog opens, so that it has a mode to show as selected.
        AppStorage::setWaMode(QStringLiteral("web"));
        auto out = start(Launch::chooseWhatsApp());
        QTRY_VERIFY(shown<WhatsAppModeDialog>());
        WhatsAppModeDialog* dialog = shown<WhatsAppModeDialog>();
        QVERIFY(dialog->webChoice()->isChecked());
        QVERIFY(!dialog->appChoice()->isChecked());
        click(dialog->appChoice());
        QTRY_VERIFY(out->finished);
        QCOMPARE(*out->value, std::optional<QString>(QStringLiteral("app")));
        QCOMPARE(AppStorage::waMode(), std::optional<QString>(QStringLiteral("app")));
        // Choosing a mode by itself opens no chat; it returns the new mode and stores it.
        QVERIFY(launcher().calls.isEmpty());
    }

    void supportChannelSheet_data()
    {
        QTest::addColumn<QString>("pick"); // telegram, whatsapp, dismiss
        QTest::addColumn<QString>("opened");
        QTest::newRow("Telegram") << "telegram"
                                  << "https://t.me/tolvaren_help";
        // This link combines the mode stored in the test, "web", with the digits of "+90 555 111
        // 22 33".
        QTest::newRow("WhatsApp") << "whatsapp"
                                  << "https://web.whatsapp.com/send?phone=905551112233";
        QTest::newRow("dismissed") << "dismiss"
                                   << "";
    }
    void supportChannelSheet()
    {
        QFETCH(QString, pick);
        QFETCH(QString, opened);
        // With a mode already stored, the WhatsApp row leads straight to its link and no second
        // dialog has to be answered.
        AppStorage::setWaMode(QStringLiteral("web"));
        SessionService* session = Locator::put(std::make_unique<SessionService>(), {}, true);
        // The session also names an email address, yet the sheet is expected to list the two chat
        // channels alone.
        session->save(Json{{"support",
                            {{"email", "help@shop.test"},
                             {"whatsapp", "+90 555 111 22 33"},
                             {"telegram", "https://t.me/tolvaren_help"}}}});

        auto out = start(contactSupport());
        QTRY_VERIFY(shown<SupportChannelSheet>());
        SupportChannelSheet* sheet = shown<SupportChannelSheet>();
        const QPointer<SupportChannelSheet> alive(sheet);
        QCOMPARE(texts(sheet), (QStringList{QStringLiteral("WhatsApp"), QStringLiteral("Telegram")}));
        // With two channels to choose from, nothing may be opened before one is picked.
        QVERIFY(launcher().calls.isEmpty());

        if (pick == QLatin1String("telegram"))
            click(sheet->telegramRow());
        else if (pick == QLatin1String("whatsapp"))
            click(sheet->whatsAppRow());
        else
            QVERIFY(root_->handleBack());

        QTRY_VERIFY(out->finished);
        QVERIFY(!out->error);
        QTRY_VERIFY(!alive);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/app")});
        QCOMPARE(launcher().urls(), opened.isEmpty() ? QStringList() : QStringList{opened});
        // The dismissed row records no call, so there is no first element to look at.
        if (!opened.isEmpty())
            QVERIFY(launcher().calls[0].mode == UrlLauncherPlugin::Mode::ExternalApplication);
    }

    void refusedLinkShowsTheErrorToast_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("ftp") << "ftp://files.example.test/report.pdf";
        QTest::newRow("file") << "file:///etc/passwd";
    }
    void refusedLinkShowsTheErrorToast()
    {
        QFETCH(QString, link);
        // The toast is shared by the whole process; one left over from an earlier row would make
        // the later check pass for the wrong reason.
        QVERIFY(!Toast::current());
        // Unlike start(), this waits for the task to end, which works because a refusal asks the
        // user nothing.
        const auto out = runTask(Launch::url(link));
        QVERIFY(out.finished);
        QCOMPARE(*out.value, false);
        QVERIFY(launcher().calls.isEmpty());
        QVERIFY(Toast::current());
        // Compared twice: with the table entry, to tie the toast to its key, and with the literal,
        // to pin the English wording.
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("err.bad_url")));
        QCOMPARE(Toast::current()->text(), QStringLiteral("Invalid link — it must start with https://"));
        QCOMPARE(Toast::current()->color(), AppColors::danger);
        // An allowed link shows nothing new.
        Toast::hide();
        // The old toast has to be gone first, or the last check could not tell it from a new one.
        QTRY_VERIFY(!Toast::current());
        QVERIFY(*runTask(Launch::url(QStringLiteral("https://example.test/"))).value);
        QVERIFY(!Toast::current());
    }
};

QTEST_MAIN(TstLaunchWiring)
#include "tst_launch_wiring.moc"
