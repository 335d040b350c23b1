// Saving exported files: free names in Downloads, never replacing a file, names that cannot
// leave the folder, and the file opened once written.
#include "core/platform/file_export.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/task_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Gives empty bytes for a file that cannot be opened, so a comparison with the expected content
// fails.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test runs with its own home folder and a new, empty Downloads in it, so the numbers added
// to file names start afresh and the user's real folder is left alone.
class TstFileExport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    QString downloads_;

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the folder of the test before.
        home_ = std::make_unique<QTemporaryDir>();
        // Leaves HOME as the variable that decides where the home folder is.
        qunsetenv("USERPROFILE");
        qputenv("HOME", QFile::encodeName(home_->path()));
        downloads_ = QDir(home_->path()).filePath(QStringLiteral("Downloads"));
        QVERIFY(QDir().mkpath(downloads_));
    }

    void freeNamesInDownloadsAndTheFileOpens()
    {
        LauncherRegistry reg;
        QStringList paths;
        // The same name is asked for three times: the first file keeps it, and the copies count
        // from (2).
        for (const char* bytes : {"one", "two", "three"}) {
            const auto out =
                runTask(FileExport::deliver(bytes, QStringLiteral("report.pdf"), QStringLiteral("application/pdf")));
            QVERIFY(out.value);
            paths << *out.value;
        }
        QCOMPARE(paths, (QStringList{QDir(downloads_).filePath(QStringLiteral("report.pdf")),
                                     QDir(downloads_).filePath(QStringLiteral("report (2).pdf")),
                                     QDir(downloads_).filePath(QStringLiteral("report (3).pdf"))}));
        QCOMPARE(readAll(paths[0]), QByteArray("one"));
        QCOMPARE(readAll(paths[2]), QByteArray("three"));
        QCOMPARE(reg.launcher.urls().size(), 3);
        // Each delivery opens its own file: the second call must point at the numbered copy, not
        // at report.pdf.
        QCOMPARE(reg.launcher.calls[1].url, QUrl::fromLocalFile(paths[1]));
    }

    void noExtensionForALeadingPoint()
    {
        const QString first = FileExport::writeUnique(downloads_, QStringLiteral(".env"), "a");
        const QString second = FileExport::writeUnique(downloads_, QStringLiteral(".env"), "b");
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral(".env"));
        // A point at the start is part of the name and begins no extension, so the number goes to
        // the end; otherwise the result would be " (2).env".
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral(".env (2)"));
    }

    void existingFilesAndLinksAreNeverReplaced()
    {
        // A link under the first free name must not be written through.
        const QString outside = QDir(home_->path()).filePath(QStringLiteral("outside.txt"));
        {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("outside");
        }
        QVERIFY(QFile::link(outside, QDir(downloads_).filePath(QStringLiteral("report.pdf"))));
        // A link to a file that does not exist. QFile::exists() says false for such a link, so a
        // check with it alone would take the name as free, and writing would create the target.
        QVERIFY(QFile::link(QDir(home_->path()).filePath(QStringLiteral("nothing-here")),
                            QDir(downloads_).filePath(QStringLiteral("report (2).pdf"))));
        const QString path = FileExport::writeUnique(downloads_, QStringLiteral("report.pdf"), "new");
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("report (3).pdf"));
        QCOMPARE(readAll(outside), QByteArray("outside"));
        // The missing target must still be missing, which shows that nothing was written through
        // the second link.
        QVERIFY(!QFile::exists(QDir(home_->path()).filePath(QStringLiteral("nothing-here"))));

        // Past the hundredth copy the next free name is still a new file.
        for (int n = 4; n <= 100; ++n)
            FileExport::writeUnique(downloads_, QStringLiteral("report.pdf"), "x");
        QCOMPARE(QFileInfo(FileExport::writeUnique(downloads_, QStringLiteral("report.pdf"), "y")).fileName(),
                 QStringLiteral("report (101).pdf"));
        QCOMPARE(readAll(QDir(downloads_).filePath(QStringLiteral("report (99).pdf"))), QByteArray("x"));
    }

    void namesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("saved");
        QTest::newRow("plain") << "Sales 2024-03.xlsx"
                               << "Sales 2024-03.xlsx";
        // Slashes become underscores, giving ".._.._evil.pdf", and each run of points shrinks to
        // one, giving "._._evil.pdf".
        QTest::newRow("parent folder") << "../../evil.pdf"
                                       << "._._evil.pdf";
        QTest::newRow("absolute path") << "/etc/cron.d/job"
                                       << "_etc_cron.d_job";
        QTest::newRow("backslashes") << "..\\..\\x.pdf"
                                     << "._._x.pdf";
        // Nothing is left once the points are gone, so the default name steps in, as it does for
        // an empty name.
        QTest::newRow("only dots") << ".."
                                   << "export";
        // Each of the seven reserved characters becomes one underscore.
        QTest::newRow("reserved characters") << "a<b>c:d\"e|f?g*h.pdf"
                                             << "a_b_c_d_e_f_g_h.pdf";
        QTest::newRow("control characters") << QStringLiteral("line\nbreak\t.pdf") << "line_break_.pdf";
        // Points and blanks at the end are dropped together, even when they alternate.
        QTest::newRow("trailing points") << "report.pdf. . "
                                         << "report.pdf";
        QTest::newRow("empty") << ""
                               << "export";
        QTest::newRow("Arabic") << QString::fromUtf8("تقرير.pdf") << QString::fromUtf8("تقرير.pdf");
    }
    void namesStayInsideTheFolder()
    {
        QFETCH(QString, given);
        QFETCH(QString, saved);
        const QString path = FileExport::writeUnique(downloads_, given, "x");
        // The parent must be Downloads itself, so a file in a folder below it would fail too.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(downloads_).absoluteFilePath());
        // init() runs before every row, so no earlier row has taken the name and no number is
        // added.
        QCOMPARE(QFileInfo(path).fileName(), saved);
    }

    void withoutDownloadsTheTemporaryFolderIsUsed()
    {
        QVERIFY(QDir(downloads_).removeRecursively());
        QTemporaryDir tmp;
        // QDir::tempPath() reads TMPDIR on Unix. It is set after tmp was created, so tmp itself
        // lies in the usual place.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const auto out = runTask(FileExport::deliver("x", QStringLiteral("report.pdf")));
        // Cleared before the checks, because a failing check returns at once and would leave the
        // variable set for later tests.
        qunsetenv("TMPDIR");
        QVERIFY(out.value);
        QCOMPARE(*out.value, QDir(tmp.path()).filePath(QStringLiteral("report.pdf")));
    }

    void anUnwritableFolderIsAnError()
    {
        // A first delivery shows that the folder works, so the later failure comes from the
        // permissions.
        const auto out = runTask(FileExport::deliver("x", QStringLiteral("report.pdf")));
        QVERIFY(out.value);
        QVERIFY(QFile::setPermissions(downloads_, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto failed = runTask(FileExport::deliver("x", QStringLiteral("other.pdf")));
        // Restored before the result is checked or the test is skipped; without write permission
        // the temporary home could not be deleted with its files.
        QVERIFY(QFile::setPermissions(downloads_,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Permission bits do not stop root, so the write above would have succeeded.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(failed.errorAs<FileExportError>());
    }
};

QTEST_GUILESS_MAIN(TstFileExport)
#include "tst_file_export.moc"
