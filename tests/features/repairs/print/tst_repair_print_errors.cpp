// A ticket that cannot be made is told in the user's language, in the preview and in the toast of
// print and share: the text tables' words, never the engine's English or the barcode library's.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "features/repairs/print/repair_print_controller.h"
#include "tests/features/repairs/print/print_payloads.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"

#include <QTest>

using Params = QList<std::pair<QString, QString>>;

// Each row breaks one key of a good ticket, lets the test server hand it out and drives the
// controller without a page: load() brings the preview to Failed, then print() and share() must
// each give the same words as a notice.
class TstRepairPrintErrors : public QObject {
    Q_OBJECT

    SignedInFixture fx_;

private Q_SLOTS:
    // The tables are loaded once for the whole run; the language chosen on top of them changes
    // from row to row.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        fx_.setUp();
        // Comes after setUp(), because the token is issued by the fixture's own test server.
        AppStorage::setToken(fx_.bo().tokenFor());
    }

    void cleanup()
    {
        // The language belongs to the one Translation instance of the process, so it has to be set
        // back or the next case would start in this one's.
        Translation::instance().setLanguage(QStringLiteral("en"));
        fx_.tearDown();
    }

    void toldInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Params>("params");
        // The values for the placeholders of the barcode message: the name of the symbol and the
        // text that could not be encoded.
        const Params barcode{{QStringLiteral("symbol"), QStringLiteral("Code 128")},
                             {QStringLiteral("text"), QStringLiteral("ر١٢")}};
        QTest::newRow("Arabic, a barcode it cannot encode") << "ar"
                                                            << "barcode"
                                                            << "print.err_symbol" << barcode;
        QTest::newRow("Turkish, a barcode it cannot encode") << "tr"
                                                             << "barcode"
                                                             << "print.err_symbol" << barcode;
        QTest::newRow("English, a barcode it cannot encode") << "en"
                                                             << "barcode"
                                                             << "print.err_symbol" << barcode;
        QTest::newRow("German, a field order that is no list") << "de"
                                                               << "layout"
                                                               << "print.err_layout" << Params{};
        QTest::newRow("French, a field order that is no list") << "fr"
                                                               << "layout"
                                                               << "print.err_layout" << Params{};
    }

    void toldInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, failure);
        QFETCH(QString, key);
        QFETCH(Params, params);
        Translation::instance().setLanguage(language);
        // Built from the same tables the program reads, so rewording a translation does not break
        // the case.
        const QString expected = tx(key, params);
        // A key that comes back unchanged means the tables have no text for it; without this check
        // the comparisons below could match on the bare key.
        QVERIFY(expected != key);
        if (language != QLatin1String("en"))
            QVERIFY(expected != TextTables::bundled().value(QStringLiteral("en")).value(key));

        Json answer = PrintPayloads::ticket();
        if (failure == QLatin1String("barcode"))
            answer["barcode"] = "ر١٢";
        else
            answer["field_order"] = "track,qr";
        // The ticket is made for the engine; sent as an API answer it also carries the success
        // flag.
        answer["success"] = true;
        fx_.bo().server().answerJson(QStringLiteral("repairs_print"), 200, answer);

        // Declared before the controller, so it is destroyed after it and can still take a notice
        // while the controller goes away.
        RecordingNotices notices;
        RepairPrintController controller(12);
        controller.load();
        // Two separate states: the fetch succeeded, so the phase is Loaded, while the preview
        // built from it has failed.
        QTRY_COMPARE_WITH_TIMEOUT(controller.phase.get(), RepairPrintController::Phase::Loaded, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.preview.get().state, RepairPrintPreview::State::Failed, 3000);
        QCOMPARE(controller.preview.get().error, expected);

        controller.print();
        QTRY_COMPARE_WITH_TIMEOUT(notices.shown.size(), 1, 3000);
        QCOMPARE(notices.shown[0].kind, Notices::Kind::Error);
        QCOMPARE(notices.shown[0].text, expected);
        // print() has to release the busy flag even after a failure; share() is started only then.
        QTRY_VERIFY(!controller.busy.get());
        controller.share();
        // Notices add up in the recorder, so a count of 2 shows that share() raised its own rather
        // than leaving the first one in place.
        QTRY_COMPARE_WITH_TIMEOUT(notices.shown.size(), 2, 3000);
        QCOMPARE(notices.shown[1].text, expected);
        controller.close();
    }
};

QTEST_MAIN(TstRepairPrintErrors)
#include "tst_repair_print_errors.moc"
