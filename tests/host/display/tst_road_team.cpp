// The team's road on the real window, in English: Team from the sidebar, the staff cards, Add
// Employee, the form filled with real key presses and saved, and the new account's card in the
// list.

#include "tests/support/display/real_app.h"

using namespace display;

namespace {

const QString kName = QStringLiteral("Road Tester");

} // namespace

class TstRoadTeam : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void addAnAccount()
    {
        QRect entry, add, form, name, email, password, save, card;
        // Tall enough for the sidebar to show Team above its support card.
        ROAD_CHECK(app_, app_.resize(QSize(1280, 900)));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/employees")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("accountCard")), &card));
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Emre Tekin")), &card));
        ROAD_CHECK(app_, app_.find(QStringLiteral("hrSectionBar")).visible ? QString() : QStringLiteral("no HR chips"));
        ROAD_CHECK(app_, app_.texts().contains(kName) ? QStringLiteral("the account is there before") : QString());
        app_.shot(QStringLiteral("team-en.png"));

        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("addEmployee")), &add));
        QVERIFY(app_.click(add.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("userForm")), &form));
        ROAD_CHECK(app_,
                   app_.texts().contains(QStringLiteral("Add Employee")) ? QString() : QStringLiteral("no title"));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("userName")), &name));
        QVERIFY(app_.click(name.center() + QPoint(0, name.height() / 4)));
        QVERIFY(app_.type(kName));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("userEmail")), &email));
        QVERIFY(app_.click(email.center() + QPoint(0, email.height() / 4)));
        QVERIFY(app_.type(QStringLiteral("road@demo.tolvaren.test")));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("userPassword")), &password));
        QVERIFY(app_.click(password.center() + QPoint(0, password.height() / 4)));
        QVERIFY(app_.type(QStringLiteral("road-2024")));
        app_.shot(QStringLiteral("team-form-en.png"));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("userSave")), &save));
        QVERIFY(app_.click(save.center()));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("userForm")).found ? QStringLiteral("the form stays")
                                                                          : QString();
                   }));
        // The new card comes last, below the window's edge: the wheel brings it on screen.
        ROAD_CHECK(app_, waitFor([&] {
                       if (app_.find(Find::text(kName)).visible)
                           return QString();
                       app_.wheel(card.center(), 3);
                       return QStringLiteral("the new account is not on screen");
                   }));
        app_.shot(QStringLiteral("team-added-en.png"));
    }
};

QTEST_GUILESS_MAIN(TstRoadTeam)
#include "tst_road_team.moc"
