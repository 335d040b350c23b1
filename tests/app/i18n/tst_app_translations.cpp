/*
 * Checks that language files load into one table per language even when some are damaged or
 * missing, and that the application starts in the stored language. The first test writes files
 * into a temporary directory, loads them and looks up a text through the fallback; the second runs
 * once per data row, from storing a locale to checking the language, tables and layout direction.
 * Both work on the shared Translation::instance().
 */
#include "app/i18n/app_translations.h"
#include "core/state/text_tables.h"
#include "core/storage/app_storage.h"
#include "tests/support/temp_store.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

class AppTranslationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsEveryLanguageInOrder();
    void startsInTheStoredLanguage_data();
    void startsInTheStoredLanguage();

private:
    static void writeFile(const QString& path, const QByteArray& bytes);
};

void AppTranslationsTest::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed check returns from this helper only; the calling test is marked failed but runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when `file` goes out of scope, before the caller loads it.
    file.write(bytes);
}

void AppTranslationsTest::loadsEveryLanguageInOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("en.json"), R"({"common.retry": "Retry", "dash.hello": "@greet, @name"})");
    // Neither the number nor the null is a text, so one of the three keys is expected to remain.
    writeFile(dir.filePath("de.json"), R"({"common.retry": "Erneut versuchen", "bad.number": 5, "bad.null": null})");
    writeFile(dir.filePath("fr.json"), R"({"common.retry": "Réessayer")"); // cut short
    writeFile(dir.filePath("ar.json"), R"(["common.retry"])");
    // tr.json is missing.

    const Translation::Tables tables = TextTables::load(dir.path());
    // "tr" is expected although no file was written for it: a missing file gives an empty table,
    // not a missing one.
    QCOMPARE(tables.keys(), (QStringList{"ar", "de", "en", "fr", "tr"}));
    QCOMPARE(TextTables::languages(), tables.keys());
    QCOMPARE(tables["en"].size(), 2);
    QCOMPARE(tables["en"].value("dash.hello"), QStringLiteral("@greet, @name"));
    QCOMPARE(tables["de"].size(), 1);
    QCOMPARE(tables["de"].value("common.retry"), QStringLiteral("Erneut versuchen"));
    QVERIFY(tables["fr"].isEmpty());
    QVERIFY(tables["ar"].isEmpty());
    QVERIFY(tables["tr"].isEmpty());

    // An empty language reads through to English.
    Translation::instance().setTables(tables);
    Translation::instance().setLanguage(QStringLiteral("fr"));
    QCOMPARE(tx(QStringLiteral("common.retry")), QStringLiteral("Retry"));
}

void AppTranslationsTest::startsInTheStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("rtl");

    QTest::newRow("german") << "de" << false;
    // The one row that expects a mirrored layout.
    QTest::newRow("arabic") << "ar" << true;
    QTest::newRow("turkish") << "tr" << false;
}

void AppTranslationsTest::startsInTheStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(bool, rtl);
    TempStore store;
    // Stored before start(), which is expected to pick it up.
    AppStorage::setLocale(stored);
    TempStore::restart();

    AppTranslations::start();
    QCOMPARE(Translation::instance().language(), stored);
    QCOMPARE(Translation::instance().tables().keys(), TextTables::languages());
    QCOMPARE(QGuiApplication::layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

QTEST_MAIN(AppTranslationsTest)
#include "tst_app_translations.moc"
