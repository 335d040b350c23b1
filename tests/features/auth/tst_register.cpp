// Registration over real HTTP against the test back office: the options and the default
// country, the phone as sent, field errors sent back to their step, success and the way out.
#include "tests/features/auth/auth_test_support.h"

#include "core/api/api_client.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/auth/login_page.h"
#include "features/auth/register_controller.h"
#include "features/auth/register_page.h"
#include "features/auth/register_steps.h"
#include "features/auth/register_widgets.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

// Tests registration at two levels. Some tests drive a RegisterController alone, usually made by
// loaded() and filled by fill(), and read its fields; others open RegisterPage on a navigator,
// click through it and read the controller behind it. The options arrive asynchronously, so a test
// that needs countries or store types first waits for optionsLoading to turn false. Step 0 is the
// account, step 1 the store, and kReviewStep is where the form is sent. Each test starts with a
// new store, a reset back office and English.
class TstRegister : public QObject {
    Q_OBJECT

private:
    auth_test::Fixture f_;
    BackofficeFixture& bo_ = f_.bo;

    // Hands the controller to Locator, which holds it until cleanup() resets it, and returns a
    // plain pointer for the test to use. The wait sits in a lambda because QVERIFY leaves its
    // function with a bare return, which a function returning a pointer can't have. A timeout
    // therefore marks the test as failed, but the controller is still returned.
    RegisterController* loaded()
    {
        auto* c = Locator::put(std::make_unique<RegisterController>());
        [&] { QVERIFY(auth_test::waitUntil([c] { return !c->optionsLoading.get(); })); }();
        return c;
    }

    // Searches the countries the service has sent, so it finds something only after loading has
    // ended. An unknown code gives a null Json.
    static Json countryOf(RegisterController* c, const char* code)
    {
        for (const Json& country : c->countries.get()) {
            if (JsonRead::str(country, "code") == QLatin1String(code))
                return country;
        }
        return nullptr;
    }

    // Everything a valid registration needs, straight into the controller.
    static void fill(RegisterController* c, const QString& email, const QString& phone)
    {
        // The spaces around the name are deliberate: the success test expects "Ayla Demir" in the
        // request.
        c->name.set(QStringLiteral(" Ayla Demir "));
        c->email.set(email);
        c->password.set(QStringLiteral("secret12"));
        c->storeName.set(QStringLiteral("Fix Corner"));
        c->city.set(QStringLiteral("Izmir"));
        c->phone.set(phone);
        c->pickType(QStringLiteral("phones"));
        // Needs the loaded country list, so callers wait for the options before they call fill().
        c->pickCountry(countryOf(c, "TR"));
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void cleanup()
    {
        f_.tearDown();
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void defaultCountryFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("currency");
        QTest::newRow("turkish") << "tr"
                                 << "TR"
                                 << "TRY";
        QTest::newRow("german") << "de"
                                << "DE"
                                << "EUR";
        // An empty country and currency stand for no default at all: English and Arabic don't
        // point to one country, so the user has to choose.
        QTest::newRow("english") << "en"
                                 << ""
                                 << "";
        QTest::newRow("arabic") << "ar"
                                << ""
                                << "";
    }

    // The current step's glow spreads past the stepper's own edges into the card around it, in
    // either direction, instead of ending in a straight cut at the widget's edge.
    void theStepGlowSpreadsPastTheStepper_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void theStepGlowSpreadsPastTheStepper()
    {
        QFETCH(bool, rtl);
        // Set before the page is made, so that the stepper is laid out in this direction from the
        // start.
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto nav = auth_test::makeRoot(QStringLiteral("/register"), QSize(1280, 800));
        auto* steps = nav->findChild<StepsIndicator*>();
        QVERIFY(steps);
        QTRY_VERIFY(steps->isVisible());
        QTest::qWait(600); // the card's entrance
        const QImage shown = nav->grab().toImage();
        const QRect at(steps->mapTo(nav.get(), QPoint(0, 0)), steps->size());
        // The circle is given in the stepper's own coordinates, while the picture is of the whole
        // navigator, so it is moved by the stepper's position.
        const QRectF circle = steps->currentCircle().translated(at.topLeft());
        // The first step is current and lies on the side where reading starts: left of the middle,
        // or right of it when mirrored. This makes sure that the sample below is taken on the side
        // with the glow.
        QVERIFY(rtl ? circle.right() > at.center().x() : circle.left() < at.center().x());
        // Just outside the stepper, beside the circle's lower half, where the glow falls, against
        // the card's own colour farther out.
        const int x = rtl ? at.right() + 6 : at.left() - 6;
        // Ten pixels below the circle's centre and, by x, six pixels outside the stepper. A glow
        // clipped at the widget's edge would leave this pixel in the card's colour.
        const int y = int(circle.center().y() + 10);
        const QColor glow = shown.pixelColor(x, y);
        // Same column, 30 pixels below the stepper, so the two samples differ only in their
        // distance from the circle.
        const QColor card = shown.pixelColor(x, at.bottom() + 30);
        // The direction belongs to the whole application. It is put back before the check, because
        // a failing QVERIFY2 returns at once and would leave later tests mirrored.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        QVERIFY2(glow != card, qPrintable(glow.name() + QLatin1Char(' ') + card.name()));
    }

    // The store types change sides the moment the direction does, with no resize to wait for.
    void theTypeGridMirrorsAtOnce()
    {
        TypeGrid grid;
        grid.setLayoutDirection(Qt::LeftToRight);
        QList<TypeCard*> cards;
        for (const char* key : {"phones", "computers", "electronics"})
            cards << new TypeCard(Json{{"key", key}, {"name", key}}, false, [] {});
        grid.setCards(cards);
        grid.resize(600, grid.heightForWidth(600));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(cards.first()->x(), 0);
        grid.setLayoutDirection(Qt::RightToLeft);
        // QRect::right() is x + width - 1, so a card flush with the right edge ends at 599 in a
        // grid 600 wide. No event loop runs between the switch and this check, so the cards must
        // have moved within setLayoutDirection().
        QCOMPARE(cards.first()->geometry().right(), grid.width() - 1);
        QVERIFY(cards.last()->x() < cards.first()->x());
    }

    void defaultCountryFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, currency);
        // Comes before loaded(), since the default is chosen from the language in force while the
        // controller loads its options.
        Translation::instance().setLanguage(language);
        RegisterController* c = loaded();
        QVERIFY(!c->optionsError.get());
        QVERIFY(!c->storeTypes.get().isEmpty());
        // No country and no currency both become an empty string here, to match the empty columns
        // of the table.
        QCOMPARE(c->country.get() ? JsonRead::str(*c->country.get(), "code") : QString(), country);
        QCOMPARE(c->currency.get().value_or(QString()), currency);
    }

    void aLaterCountryKeepsTheChosenCurrency()
    {
        RegisterController* c = loaded();
        // Without this choice Turkey would bring TRY, as the Turkish row of the default country
        // test shows. A currency the user has picked must outlast a country picked after it.
        c->pickCurrency(QStringLiteral("USD"));
        c->pickCountry(countryOf(c, "TR"));
        QCOMPARE(*c->currency.get(), QStringLiteral("USD"));
    }

    void fullPhone_data()
    {
        QTest::addColumn<QString>("callingCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // The hyphen leaves the calling code, giving +1684, and the leading zero leaves the
        // number, giving 532 111 22 33; the two are joined by a space.
        QTest::newRow("hyphen and zeros") << "+1-684"
                                          << "0532 111 22 33"
                                          << "+1684 532 111 22 33";
        // A number typed with its own plus is already international: it is trimmed, and the +90 of
        // the chosen country is not put before it.
        QTest::newRow("plus kept") << "+90"
                                   << " +44 20 7946 0000 "
                                   << "+44 20 7946 0000";
        // With no calling code to replace it, the leading zero stays and only the outer spaces go.
        QTest::newRow("no calling code") << ""
                                         << " 0532 111 "
                                         << "0532 111";
    }

    void fullPhone()
    {
        QFETCH(QString, callingCode);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // Made directly and not through loaded(): the country is handed over as plain Json, so
        // this test needs no options from the service. An empty calling code in the table means
        // that no country is picked.
        RegisterController c;
        if (!callingCode.isEmpty())
            c.pickCountry(Json{{"id", 9}, {"code", "AS"}, {"calling_code", callingCode.toStdString()}});
        c.phone.set(typed);
        QCOMPARE(c.fullPhone(), sent);
    }

    void fieldErrorsReturnToTheirStep_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // This address belongs to an account the back office already has, so the service refuses
        // it and the form must return to step 0, where the e-mail is typed.
        QTest::newRow("e-mail taken") << "owner@demo.tolvaren.test"
                                      << "0532 111 22 33" << 0 << "u_email"
                                      << "This email already has an account";
        // Everything but the phone is valid, so u_phone has to be the only error. The empty text
        // means that its wording is not compared.
        QTest::newRow("phone only") << "new.owner@example.org"
                                    << "12" << 1 << "u_phone"
                                    << "";
    }

    void fieldErrorsReturnToTheirStep()
    {
        QFETCH(QString, email);
        QFETCH(QString, phone);
        QFETCH(int, step);
        QFETCH(QString, key);
        QFETCH(QString, text);
        RegisterController* c = loaded();
        fill(c, email, phone);
        // Starts from the last step, as a user would, so that returning to step 0 or 1 is a real
        // move backwards.
        c->goTo(RegisterController::kReviewStep);
        const auto outcome = runTask(c->submit());
        // Refused fields are not a failure of the task: submit() ends normally and the refusal is
        // read from the controller's errors.
        QVERIFY(outcome.finished && !outcome.error);
        QCOMPARE(c->step.get(), step);
        // The step changed backwards, which forward must reflect along with the step number.
        QVERIFY(!c->forward.get());
        // Comparing the whole key list also catches errors on fields that were filled in
        // correctly.
        QCOMPARE(c->errors.get().keys(), QStringList{key});
        if (!text.isEmpty())
            QCOMPARE(c->errors.get().value(key), text);
        QVERIFY(!c->done.get());
        QVERIFY(!c->submitting.get());
    }

    void storeStepShowsEveryMissingChoiceAtOnce()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/register"));
        auto* page = auth_test::pageOf<RegisterPage>(nav.get());
        RegisterController* c = page->controller();
        QVERIFY(auth_test::waitUntil([c] { return !c->optionsLoading.get(); }));
        c->name.set(QStringLiteral("Ayla"));
        c->email.set(QStringLiteral("ayla@example.org"));
        c->password.set(QStringLiteral("secret12"));
        // The account fields are complete, so this click moves on to step 1; the second click,
        // with nothing chosen there, must not.
        page_test::click(page->nextButton());
        QCOMPARE(c->step.get(), 1);
        auto* storeStep = qobject_cast<StoreStep*>(page->stepView());
        QVERIFY(storeStep && storeStep->form());
        page_test::click(page->nextButton());
        QCOMPARE(c->step.get(), 1);
        // The test runs in English, which sets no default country or currency, so all three
        // choices are missing. All three errors must come from one click and not one after
        // another.
        QCOMPARE(c->errors.get().value(QStringLiteral("store_type")), QStringLiteral("Please choose one"));
        QCOMPARE(c->errors.get().value(QStringLiteral("s_country")), QStringLiteral("Choose your country"));
        QCOMPARE(c->errors.get().value(QStringLiteral("s_currency")), QStringLiteral("Choose a currency"));
        QVERIFY(storeStep->typeError()->isVisibleTo(storeStep));
        // Every store type shows its own picture from the service, each a different one.
        const QList<TypeCard*> cards = storeStep->typeGrid()->cards();
        QCOMPARE(cards.size(), 5);
        // The pictures arrive after the cards do, so the comparison below waits until none of them
        // is null.
        QVERIFY(auth_test::waitUntil([&cards] {
            return std::all_of(cards.cbegin(), cards.cend(), [](TypeCard* card) { return !card->picture().isNull(); });
        }));
        QVERIFY(cards.at(0)->picture() != cards.at(4)->picture());
        // The back request steps back before it leaves the page.
        QVERIFY(nav->handleBack());
        QCOMPARE(c->step.get(), 0);
        QCOMPARE(nav->routeNames(), QStringList{QStringLiteral("/register")});
    }

    void stepsSlideBothWaysWithMotionOn()
    {
        // Turns animation on for this test alone; the last line makes motion reduced again, so
        // later tests don't have to wait for slides.
        Motion::setReduceMotionProvider([] { return false; });
        auto nav = auth_test::makeRoot(QStringLiteral("/register"));
        auto* page = auth_test::pageOf<RegisterPage>(nav.get());
        RegisterController* c = page->controller();
        QVERIFY(auth_test::waitUntil([c] { return !c->optionsLoading.get(); }));
        c->name.set(QStringLiteral("Ayla"));
        c->email.set(QStringLiteral("ayla@example.org"));
        c->password.set(QStringLiteral("secret12"));
        page_test::click(page->nextButton());
        QVERIFY(qobject_cast<StoreStep*>(page->stepView()));
        // Stops about halfway through the slide, so that the click on a card below lands while the
        // step is still moving. The step must already take input then.
        QTest::qWait(RegisterPage::kSlideMs / 2);
        auto* store = qobject_cast<StoreStep*>(page->stepView());
        QVERIFY(store && !store->typeGrid()->cards().isEmpty());
        store->typeGrid()->cards().first()->click();
        QTest::qWait(20);
        QVERIFY(store->typeGrid()->cards().first()->isSelected());
        // Back is asked for soon after the click, so the second slide may begin before the first
        // has run its full time. The account step has to become the current view at once.
        QVERIFY(nav->handleBack());
        QVERIFY(qobject_cast<AccountStep*>(page->stepView()));
        QTest::qWait(RegisterPage::kSlideMs + 100);
        // After the slide's full time and 100 ms more, no effect may be left on the view that
        // stays.
        QCOMPARE(page->stepView()->graphicsEffect(), nullptr);
        Motion::setReduceMotionProvider([] { return true; });
    }

    void successSignsInAndTheNewOwnerLandsInTheirOwnStore()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        // The push is not awaited here, because its task belongs to the time the page is open; the
        // test waits for the page itself instead.
        detached(nav->push(QStringLiteral("/register")));
        QVERIFY(auth_test::waitUntil([&] { return auth_test::pageOf<RegisterPage>(nav.get()) != nullptr; }));
        auto* page = auth_test::pageOf<RegisterPage>(nav.get());
        RegisterController* c = page->controller();
        QVERIFY(auth_test::waitUntil([c] { return !c->optionsLoading.get(); }));
        fill(c, QStringLiteral("ayla@example.org"), QStringLiteral("0532 111 22 33"));
        // Goes straight to the last step, where the page's next button sends the form.
        c->goTo(RegisterController::kReviewStep);
        page_test::click(page->nextButton());
        QVERIFY(auth_test::waitUntil([c] { return c->done.get(); }));
        const HttpRequest sent = bo_.log().last(QStringLiteral("auth_register"));
        // Turkey's calling code +90 takes the place of the leading zero in 0532 111 22 33. This
        // checks the request body itself, after the controller has put the phone together.
        QCOMPARE(QString::fromStdString(sent.body["u_phone"].get<std::string>()), QStringLiteral("+90 532 111 22 33"));
        QCOMPARE(QString::fromStdString(sent.body["u_name"].get<std::string>()), QStringLiteral("Ayla Demir"));
        // With no referral given, the key has to be absent from the body, not sent empty.
        QVERIFY(!sent.body.contains("ref_code"));
        QVERIFY(SessionService::I()->loggedIn());
        const QString storeName = SessionService::I()->storeName();
        QCOMPARE(storeName, QStringLiteral("Fix Corner"));
        QVERIFY(page->successView());

        // Back on the success view goes on into the shell: nothing below it.
        QVERIFY(nav->handleBack());
        // The list must hold /app alone: both /register and the /login below it are gone, so going
        // back from the shell can't reach the finished form.
        QVERIFY(auth_test::waitUntil([&] { return nav->routeNames() == QStringList{QStringLiteral("/app")}; }));

        // Signing in again later lands in the new store, not in the demo shop.
        auto answer = runTask(ApiClient::I().post(QStringLiteral("auth_login"),
                                                  Json{{"email", "ayla@example.org"}, {"password", "secret12"}}));
        QVERIFY(answer.value);
        QCOMPARE(QString::fromStdString((*answer.value)["store"]["name"].get<std::string>()), storeName);
    }

    void haveAnAccountReturnsToTheSignInPageBelow()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        QWidget* login = nav->currentPage();
        detached(nav->push(QStringLiteral("/register")));
        QVERIFY(auth_test::waitUntil([&] { return nav->routeNames().size() == 2; }));
        auto* page = auth_test::pageOf<RegisterPage>(nav.get());
        // A QPointer doesn't keep the controller alive and turns null when it is destroyed, which
        // the last check of this test relies on.
        const QPointer<RegisterController> controller = page->controller();
        page_test::click(page->signInLink());
        QVERIFY(auth_test::waitUntil([&] { return nav->routeNames() == QStringList{QStringLiteral("/login")}; }));
        // The same widget as before the push, so the sign-in page was uncovered and not built
        // again.
        QCOMPARE(nav->currentPage(), login);
        // The controller must go with its page. It may be destroyed a little after the route is
        // removed, so this waits for it.
        QVERIFY(auth_test::waitUntil([&] { return !controller; }));
    }
};

QTEST_MAIN(TstRegister)
#include "tst_register.moc"
