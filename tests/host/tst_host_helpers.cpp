/*
 * Checks the host's helpers that turn plain input into plain output: splitting a command line,
 * converting UTF-16 to UTF-8, building the project's paths and scaling bounds to a dpi. Most
 * checks are tables: Qt Test runs a slot once for each row that the slot of the same name with
 * "_data" adds, and the columns are fetched by name. No application object is created, so nothing
 * tested here may come to depend on one.
 */
#include "host/common/command_line.h"
#include "host/common/dpi_scaling.h"
#include "host/common/project_paths.h"
#include "host/common/utf8.h"

#include <QtTest>

using Args = std::vector<std::string>;
// Qt Test stores column values by their meta type, so both column types are declared to it.
Q_DECLARE_METATYPE(Args)
Q_DECLARE_METATYPE(std::u16string)

class HostHelpersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandLineArgs_data()
    {
        QTest::addColumn<std::u16string>("line");
        QTest::addColumn<Args>("expected");

        QTest::newRow("two arguments") << std::u16string(u"tolvaren.exe a b") << Args{"a", "b"};
        QTest::newRow("no arguments") << std::u16string(u"tolvaren.exe") << Args{};
        QTest::newRow("blanks after the program") << std::u16string(u"tolvaren.exe  \t ") << Args{};
        // Text that cannot be converted becomes an empty argument instead of being dropped, so "b"
        // stays third.
        QTest::newRow("unpaired surrogate keeps its place")
            << std::u16string(u"tolvaren.exe a \xD800x b") << Args{"a", "", "b"};
        QTest::newRow("lone low surrogate") << std::u16string(u"t.exe \xDC00 z") << Args{"", "z"};
        QTest::newRow("surrogate pair") << std::u16string(u"t.exe \xD83D\xDE00 \u00E9") << Args{"\U0001F600", "\u00E9"};
        QTest::newRow("quoted program with blanks")
            << std::u16string(u"\"C:\\Program Files\\tolvaren.exe\" x") << Args{"x"};
        // The name does not begin with a quote, so it ends at the first blank: its backslash and
        // quote are ordinary characters, and "c" is the first argument.
        QTest::newRow("program name takes no escapes") << std::u16string(u"C:\\a\\\"b c") << Args{"c"};
        QTest::newRow("quoted argument") << std::u16string(u"t.exe \"x y\" z") << Args{"x y", "z"};
        QTest::newRow("empty quoted argument") << std::u16string(u"t.exe \"\" z") << Args{"", "z"};
        QTest::newRow("quotes inside an argument") << std::u16string(u"t.exe a\"b c\"d") << Args{"ab cd"};
        QTest::newRow("backslashes without a quote stay")
            << std::u16string(u"t.exe a\\\\b c\\") << Args{"a\\\\b", "c\\"};
        // Two backslashes before a quote give one backslash, and the quote still closes the
        // argument.
        QTest::newRow("even backslashes before a quote") << std::u16string(u"t.exe \"a\\\\\" b") << Args{"a\\", "b"};
        QTest::newRow("odd backslashes before a quote") << std::u16string(u"t.exe a\\\"b") << Args{"a\"b"};
        // Inside quotes two quotes give one and close the quotes; the last one opens them again.
        QTest::newRow("doubled quote inside quotes") << std::u16string(u"t.exe \"a\"\"b\" c") << Args{"a\"b c"};
        // The first quote opens, the next two give one quote and close, the fourth opens again, so
        // the blank before "b" does not split.
        QTest::newRow("four quotes stay quoted") << std::u16string(u"t.exe \"\"\"\"a b") << Args{"\"a b"};
        QTest::newRow("tripled quote") << std::u16string(u"t.exe \"\"\"a") << Args{"\"a"};
    }

    void commandLineArgs()
    {
        QFETCH(std::u16string, line);
        QFETCH(Args, expected);
        QCOMPARE(CommandLineArgsUtf8(line), expected);
    }

    void wideToUtf8_data()
    {
        QTest::addColumn<std::u16string>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << std::u16string() << QByteArray();
        QTest::newRow("ascii") << std::u16string(u"abc") << QByteArray("abc");
        QTest::newRow("two and three bytes")
            << std::u16string(u"\u00E9\u062A\u20AC") << QByteArray("\u00E9\u062A\u20AC");
        QTest::newRow("four bytes") << std::u16string(u"\U0001F600") << QByteArray("\U0001F600");
        // One bad unit empties the whole result; the valid "ab" before it is not kept.
        QTest::newRow("high surrogate at the end") << std::u16string(u"ab\xD800") << QByteArray();
        QTest::newRow("reversed pair") << std::u16string(u"\xDE00\xD83D") << QByteArray();
        // The length 5 carries the zero into the row; without it the string would already end at
        // "ab".
        QTest::newRow("stops at a zero") << std::u16string(u"ab\0cd", 5) << QByteArray("ab");
    }

    void wideToUtf8()
    {
        QFETCH(std::u16string, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(WideToUtf8(text.c_str())), expected);
    }

    void wideToUtf8OfNoText() { QCOMPARE(WideToUtf8(nullptr), std::string()); }

    void posixArguments()
    {
        // The last three before "z" are not valid UTF-8: a stray byte, an encoded surrogate and an
        // overlong form. Each gives an empty argument in its place.
        const char* argv[] = {"tolvaren", "a", "", "\xC3\xA9t\xC3\xA9", "bad\xFF", "\xED\xA0\x80", "\xC0\xAF", "z"};
        QCOMPARE(CommandLineArgsUtf8(8, argv), (Args{"a", "", "\u00E9t\u00E9", "", "", "", "z"}));
        const char* onlyProgram[] = {"tolvaren"};
        QCOMPARE(CommandLineArgsUtf8(1, onlyProgram), Args{});
    }

    void projectPaths()
    {
        const EngineProject project = ProjectPaths(u"data");
#ifdef _WIN32
        const std::u16string sep = u"\\";
#else
        const std::u16string sep = u"/";
#endif
        QCOMPARE(project.assetsPath, u"data" + sep + u"assets");
        QCOMPARE(project.icuDataPath, u"data" + sep + u"icudtl.dat");
        QCOMPARE(project.appLibraryPath, u"data" + sep + u"app.so");
        QVERIFY(project.entrypoint.empty());
        QVERIFY(project.entrypointArguments.empty());
    }

    void dpiScaling_data()
    {
        QTest::addColumn<uint>("dpi");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("96") << 96u << QRect(10, 10, 1280, 720);
        QTest::newRow("120") << 120u << QRect(12, 12, 1600, 900);
        QTest::newRow("144") << 144u << QRect(15, 15, 1920, 1080);
        // 168 / 96 is 1.75, so the origin 10 becomes 17.5 and is cut to 17, while 1280 x 720 gives
        // exactly 2240 x 1260.
        QTest::newRow("168 cuts, never rounds") << 168u << QRect(17, 17, 2240, 1260);
    }

    void dpiScaling()
    {
        QFETCH(uint, dpi);
        QFETCH(QRect, expected);
        const PhysicalBounds b = ScaleToDpi({10, 10}, {1280, 720}, dpi);
        QCOMPARE(QRect(b.x, b.y, b.width, b.height), expected);
    }
};

QTEST_APPLESS_MAIN(HostHelpersTest)
#include "tst_host_helpers.moc"
