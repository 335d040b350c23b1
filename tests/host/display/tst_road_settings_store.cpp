// The shop's details on the real window, in English: Settings in the sidebar, the Shop details
// tile, the name changed with real key presses and saved, and the new name in the shell's frame.

#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadSettingsStore : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void renameTheShop()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(false); }));
        QRect entry, tile, header, field, save;
        // The entry sits below the fold of the sidebar: the wheel brings it up.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/dashboard")), &entry));
        QVERIFY(app_.wheel(entry.center(), 15));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/settings")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/settings/store")), &tile));
        app_.shot(QStringLiteral("settings-hub-en.png"));
        QVERIFY(app_.click(tile.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("headerName")), &header));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("store.name")), &field));
        QVERIFY(app_.click(QPoint(field.center().x(), field.bottom() - 20)));
        QVERIFY(app_.key(QStringLiteral("ctrl+a")));
        QVERIFY(app_.type(QStringLiteral("Falcon Fix")));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("save")), &save));
        QVERIFY(app_.click(save.center()));
        ROAD_CHECK(app_, waitFor([&] {
                       const Widget name = app_.find(QStringLiteral("storeName"));
                       return name.text == QLatin1String("Falcon Fix")
                                  ? QString()
                                  : QStringLiteral("the shell shows \"%1\"").arg(name.text);
                   }));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("headerName")).text == QLatin1String("Falcon Fix")
                                  ? QString()
                                  : QStringLiteral("the header keeps the old name");
                   }));
        app_.shot(QStringLiteral("settings-store-saved-en.png"));
    }
};

QTEST_GUILESS_MAIN(TstRoadSettingsStore)
#include "tst_road_settings_store.moc"
