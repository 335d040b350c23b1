// The interface texts read one language at a time: only the language set and English are read,
// a language read later gives the texts a full read gives, and a switch finds its texts at once.
#include "core/state/text_tables.h"
#include "core/state/translation.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <future>
#include <vector>

class TstTablesOnDemand : public QObject {
    Q_OBJECT

    QStringList read_;

    Translation::Reader recording()
    {
        return [this](const QString& code) {
            read_.append(code);
            return TextTables::bundledLanguage(code);
        };
    }

private Q_SLOTS:
    void init()
    {
        read_.clear();
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void aLanguageReadAloneHasTheTextsOfTheWholeRead_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString& code : TextTables::languages())
            QTest::newRow(qPrintable(code)) << code;
    }

    void aLanguageReadAloneHasTheTextsOfTheWholeRead()
    {
        QFETCH(QString, code);
        const Translation::Tables whole = TextTables::load(QStringLiteral(":/i18n"));
        // Read from several threads at once: each gets the one table.
        std::vector<std::future<QHash<QString, QString>>> reads;
        for (int i = 0; i < 4; ++i)
            reads.push_back(std::async(std::launch::async, [code] { return TextTables::bundledLanguage(code); }));
        for (auto& read : reads) {
            const QHash<QString, QString> texts = read.get();
            QVERIFY(!texts.isEmpty());
            QCOMPARE(texts, whole.value(code));
        }
        QCOMPARE(TextTables::bundled().value(code), whole.value(code));
        QVERIFY(TextTables::bundledLanguage(QStringLiteral("xx")).isEmpty());
    }

    void onlyTheLanguagesShownAreRead()
    {
        Translation& translation = Translation::instance();
        translation.setLanguage(QStringLiteral("de"));
        translation.setTables(TextTables::languages(), recording());
        QCOMPARE(read_, (QStringList{"en", "de"}));
        const QHash<QString, QString> de = TextTables::bundledLanguage(QStringLiteral("de"));
        QCOMPARE(tx(QStringLiteral("common.retry")), de.value(QStringLiteral("common.retry")));
        QCOMPARE(tx(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));

        // Whoever follows the switch reads the new language's texts in place.
        QString seen;
        const QMetaObject::Connection follow = connect(&translation, &Translation::languageChanged, this,
                                                       [&seen] { seen = tx(QStringLiteral("common.retry")); });
        translation.setLanguage(QStringLiteral("fr"));
        disconnect(follow);
        QCOMPARE(read_, (QStringList{"en", "de", "fr"}));
        QCOMPARE(seen, TextTables::bundledLanguage(QStringLiteral("fr")).value(QStringLiteral("common.retry")));
        QVERIFY(seen != de.value(QStringLiteral("common.retry")));

        // Back to one already read: not read again.
        translation.setLanguage(QStringLiteral("de"));
        QCOMPARE(read_.size(), 3);

        // Asking for every table reads the rest once, in the order of the languages.
        QCOMPARE(translation.tables(), TextTables::load(QStringLiteral(":/i18n")));
        QCOMPARE(read_, (QStringList{"en", "de", "fr", "ar", "tr"}));
        translation.tables();
        QCOMPARE(read_.size(), 5);
    }
};

QTEST_GUILESS_MAIN(TstTablesOnDemand)
#include "tst_tables_on_demand.moc"
