// The own account on the real window, in English: Settings in the sidebar, My account, a wrong
// current password typed with real key presses and refused with the error toast, then the right
// one, kept as the new password, and the success toast.

#include "tests/support/display/real_app.h"

using namespace display;

namespace {

const QString kPassword = QStringLiteral("owner-demo-2024");

} // namespace

class TstRoadAccount : public QObject {
    Q_OBJECT

    RealApp app_;

    // Types `text` into the password field `name`, replacing what it holds.
    bool fill(const QString& name, const QString& text)
    {
        QRect field;
        if (!app_.settled(Find::name(name), &field).isEmpty())
            return false;
        return app_.click(QPoint(field.center().x(), field.bottom() - 20)) && app_.key(QStringLiteral("ctrl+a"))
               && app_.type(text);
    }

    QString toastSays(const QString& text)
    {
        return waitFor([&] {
            return app_.find(Find::text(text)).visible ? QString() : QStringLiteral("no toast \"%1\"").arg(text);
        });
    }

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void changeThePassword()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(false); }));
        QRect entry, tile, save;
        // The entry sits below the fold of the sidebar: the wheel brings it up.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/dashboard")), &entry));
        QVERIFY(app_.wheel(entry.center(), 15));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/settings")), &entry));
        QVERIFY(app_.click(entry.center()));
        // My account sits in the hub's last group: the wheel brings it up.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/settings/store")), &tile));
        QVERIFY(app_.wheel(tile.center(), 3));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/settings/profile")), &tile));
        QVERIFY(app_.click(tile.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("passwordCard")), &tile));

        QVERIFY(fill(QStringLiteral("field.cur"), QStringLiteral("not-my-password")));
        QVERIFY(fill(QStringLiteral("field.next"), kPassword));
        QVERIFY(fill(QStringLiteral("field.confirm"), kPassword));
        // The button sits below the fold of a 720-pixel window.
        QVERIFY(app_.wheel(tile.center(), 3));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("change")), &save));
        QVERIFY(app_.click(save.center()));
        ROAD_CHECK(app_, toastSays(QStringLiteral("Wrong password")));
        app_.shot(QStringLiteral("account-wrong-password-en.png"));

        QVERIFY(fill(QStringLiteral("field.cur"), kPassword));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("change")), &save));
        QVERIFY(app_.click(save.center()));
        ROAD_CHECK(app_, toastSays(QStringLiteral("Password changed successfully")));
        app_.shot(QStringLiteral("account-password-changed-en.png"));
    }
};

QTEST_GUILESS_MAIN(TstRoadAccount)
#include "tst_road_account.moc"
