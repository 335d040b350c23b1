// The spec icons by the names the service stores: the first "ph-" and the blanks around go, the
// case counts, and any other name is the tag.
#include "features/store_card/spec_icon.h"
#include "ui/theme/app_icons.h"

#include <QtTest/QtTest>

// Checks the name lookup from two sides. A table of spellings around "star" fixes how a name is
// tidied before it is matched, with the tag icon as the sign of no match. A list of known names
// then shows that each finds an icon of its own.
class TstSpecIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("star");
        QTest::newRow("with the prefix") << "ph-star" << true;
        QTest::newRow("blanks around") << " star " << true;
        QTest::newRow("bare") << "star" << true;
        // Only blanks and the prefix are forgiven; the capital makes this an unknown name, so it
        // gets the tag.
        QTest::newRow("another case") << "Star" << false;
        QTest::newRow("another name") << "stars" << false;
        QTest::newRow("empty") << "" << false;
        // One prefix comes off, leaving "ph-star", which is not a known name, so the result is the
        // tag.
        QTest::newRow("a prefix inside") << "ph-ph-star" << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, star);
        QCOMPARE(specIcon(name), star ? AppIcons::star : AppIcons::tag);
    }

    void everyNameHasItsOwnIcon()
    {
        const QStringList names{"battery-charging",
                                "bluetooth",
                                "calendar",
                                "camera",
                                "car",
                                "cpu",
                                "device-mobile-camera",
                                "drop",
                                "engine",
                                "gas-pump",
                                "gauge",
                                "hard-drives",
                                "lightning",
                                "memory",
                                "microphone",
                                "monitor",
                                "package",
                                "palette",
                                "ruler",
                                "scales",
                                "shield-check",
                                "speaker-high",
                                "star",
                                "television",
                                "thermometer",
                                "video-camera",
                                "watch",
                                "wifi-high"};
        // Two names sharing a glyph would leave the set smaller than the list, for example 27 code
        // points for the 28 names.
        QSet<char32_t> seen;
        for (const QString& name : names) {
            const TvIcon icon = specIcon(QStringLiteral("ph-") + name);
            // The tag is what an unknown name gets, so a name lost from the lookup shows up here,
            // and the message says which one.
            QVERIFY2(icon != AppIcons::tag, qPrintable(name));
            seen.insert(icon.codePoint());
        }
        QCOMPARE(seen.size(), names.size());
    }
};

QTEST_MAIN(TstSpecIcon)
#include "tst_spec_icon.moc"
