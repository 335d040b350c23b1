// The device catalogue on the real window, in English: Settings in the sidebar, the catalogue's
// tile, a search that finds no "Road Drone" yet, Add device, the tile without an icon, the name
// typed and saved with Enter, and the same search then finding the new device.

#include "tests/support/display/real_app.h"

using namespace display;

namespace {

const QString kName = QStringLiteral("Road Drone");
const QString kNothing = QStringLiteral("Nothing here yet");

} // namespace

class TstRoadCatalogue : public QObject {
    Q_OBJECT

    RealApp app_;

    // Types `text` into the catalogue's search field, in place of what it holds.
    void search(const QString& text)
    {
        QRect field;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("catalogSearch")), &field));
        QVERIFY(app_.click(field.center()));
        QVERIFY(app_.key(QStringLiteral("ctrl+a")));
        QVERIFY(app_.key(QStringLiteral("BackSpace")));
        if (!text.isEmpty())
            QVERIFY(app_.type(text));
    }

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void addADeviceWithoutAnIcon()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(false); }));
        QRect entry, tile, tree, add, none, dialog;
        // The entry sits below the fold of the sidebar: the wheel brings it up.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/dashboard")), &entry));
        QVERIFY(app_.wheel(entry.center(), 15));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/settings")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/settings/catalog")), &tile));
        QVERIFY(app_.click(tile.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("catalogTree")), &tree));
        app_.shot(QStringLiteral("catalogue-en.png"));

        // Not there before the road.
        search(kName);
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(Find::text(kNothing)).visible ? QString()
                                                                      : QStringLiteral("the search finds a device");
                   }));
        search(QString());
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(Find::text(kNothing)).visible ? QStringLiteral("the catalogue shows nothing")
                                                                      : QString();
                   }));

        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("catalogAddDevice")), &add));
        QVERIFY(app_.click(add.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("noIconTile")), &none));
        app_.shot(QStringLiteral("catalogue-icons-en.png"));
        QVERIFY(app_.click(none.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("catalogNameDialog")), &dialog));
        QVERIFY(app_.type(kName));
        app_.shot(QStringLiteral("catalogue-name-en.png"));
        QVERIFY(app_.key(QStringLiteral("Return")));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("catalogNameDialog")).found ? QStringLiteral("the dialog stays")
                                                                                   : QString();
                   }));

        search(kName);
        ROAD_CHECK(app_, waitFor([&] {
                       if (app_.find(Find::text(kNothing)).visible)
                           return QStringLiteral("the new device is not listed");
                       return app_.find(QStringLiteral("catalogTree")).visible ? QString()
                                                                               : QStringLiteral("no catalogue rows");
                   }));
        app_.shot(QStringLiteral("catalogue-added-en.png"));
    }
};

QTEST_GUILESS_MAIN(TstRoadCatalogue)
#include "tst_road_catalogue.moc"
