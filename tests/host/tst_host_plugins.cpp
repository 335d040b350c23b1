// The native plugins over Qt, the registry the application reads them from, and the
// application library's entry routine, all in one process.

#include "app/root_view.h"
#include "core/platform/app_entry.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "host/plugins/qt_file_selector_plugin.h"
#include "host/plugins/qt_share_plugin.h"
#include "host/plugins/qt_url_launcher_plugin.h"

#include <QClipboard>
#include <QtTest>

// Drives the plugin objects and the entry routine directly, without the tolvaren executable. The
// slots build their own registry, plugins and folders as locals, so the tests don't depend on each
// other's order. The one thing they could share is the process-wide registry pointer that the
// entry routine sets, which the test using it clears again. Results are checked through returned
// statuses, files on disk, the clipboard and a recording callback.
class HostPluginsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void registryFindsByName()
    {
        PluginRegistry registry;
        QtUrlLauncherPlugin launcher;
        QtSharePlugin share;
        registry.add<UrlLauncherPlugin>(&launcher);
        registry.add<SharePlugin>(&share);

        // Lookup by name yields the common NativePlugin base, while lookup by type yields the
        // interface itself. The casts give both sides of QCOMPARE the same type.
        QCOMPARE(registry.find("url_launcher"), static_cast<NativePlugin*>(&launcher));
        QCOMPARE(registry.find<SharePlugin>(), static_cast<SharePlugin*>(&share));
        QVERIFY(!registry.contains("printing"));
        QVERIFY(registry.find<PrintingPlugin>() == nullptr);

        // Adding a second plugin under the same interface replaces the first, so the latest one is
        // found.
        QtSharePlugin replacement;
        registry.add<SharePlugin>(&replacement);
        QCOMPARE(registry.find<SharePlugin>(), static_cast<SharePlugin*>(&replacement));
    }

    void entryKeepsTheRegistryAndBuildsTheRootView()
    {
        PluginRegistry registry;
        QtUrlLauncherPlugin launcher;
        registry.add<UrlLauncherPlugin>(&launcher);
        QWidget view;
        EngineContext context{&view, &registry};
        // The count passed is 1: the closing null ends the array but is not an argument.
        const char* argv[] = {"a", nullptr};

        tolvaren_app_entry(&context, 1, argv);

        // The entry routine publishes the very registry from the context, not a copy, so the
        // addresses match.
        QCOMPARE(PluginRegistry::instance(), &registry);
        QCOMPARE(PluginRegistry::instance()->find<UrlLauncherPlugin>(), static_cast<UrlLauncherPlugin*>(&launcher));
        // The root view fills the engine view.
        QCOMPARE(view.findChildren<RootView*>().size(), 1);
        QVERIFY(view.layout() != nullptr);
        // The registry is a local of this test; the global pointer must not outlive it.
        PluginRegistry::setInstance(nullptr);
    }

    void shareSavesUnderFreeNamesAndReveals()
    {
        QTemporaryDir dir;
        QStringList revealed;
        // The callback stands in for showing the file to the user and notes each path instead.
        QtSharePlugin share(dir.path(), [&](const QString& path) { revealed << path; });

        const auto first = share.shareFile("one", QStringLiteral("report.pdf"), QStringLiteral("application/pdf"));
        const auto second = share.shareFile("two", QStringLiteral("report.pdf"), QStringLiteral("application/pdf"));
        // Only the last part of the name counts: the "../../" is dropped and the file lands inside
        // the folder as escape.pdf.
        const auto escaping = share.shareFile("three", QStringLiteral("../../escape.pdf"), QString());
        const auto unnamed = share.shareFile("four", QString(), QString());

        QCOMPARE(first.status, SharePlugin::Status::Saved);
        QCOMPARE(first.savedPath, dir.filePath(QStringLiteral("report.pdf")));
        // The number goes before the extension, so a taken report.pdf becomes "report (1).pdf".
        QCOMPARE(second.savedPath, dir.filePath(QStringLiteral("report (1).pdf")));
        QCOMPARE(escaping.savedPath, dir.filePath(QStringLiteral("escape.pdf")));
        QCOMPARE(unnamed.savedPath, dir.filePath(QStringLiteral("shared")));
        // One reveal per save, in the same order. The extra parentheses keep the commas in the
        // braces from splitting the macro's arguments.
        QCOMPARE(revealed, (QStringList{first.savedPath, second.savedPath, escaping.savedPath, unnamed.savedPath}));

        QFile file(second.savedPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("two"));
        // The first file is read back too, to show that the second save did not overwrite it.
        QFile firstFile(first.savedPath);
        QVERIFY(firstFile.open(QIODevice::ReadOnly));
        QCOMPARE(firstFile.readAll(), QByteArray("one"));
    }

    void shareFailsWhenTheFolderCannotBeMade()
    {
        QTemporaryDir dir;
        // A plain file named "file" makes "file/sub" impossible to create, whatever rights the
        // test runs with.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        bool revealed = false;
        QtSharePlugin share(dir.filePath(QStringLiteral("file/sub")), [&](const QString&) { revealed = true; });
        const auto result = share.shareFile("x", QStringLiteral("a.pdf"), QString());
        QCOMPARE(result.status, SharePlugin::Status::Failed);
        QVERIFY(!revealed);
    }

    void shareTextCopies()
    {
        QtSharePlugin share(QString(), nullptr);
        // The text goes to the clipboard alone; the subject is not added to it.
        const auto result = share.shareText(QStringLiteral("Track: 123"), QStringLiteral("subject"));
        QCOMPARE(result.status, SharePlugin::Status::Copied);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Track: 123"));
    }

    void launcherRefusesWhatItCannotOpen()
    {
        QtUrlLauncherPlugin launcher;
        QVERIFY(!launcher.supportsMode(UrlLauncherPlugin::Mode::InAppBrowserView));
        QCOMPARE(
            launcher.launch(QUrl(QStringLiteral("https://example.com")), UrlLauncherPlugin::Mode::InAppBrowserView),
            UrlLauncherPlugin::Result::UnsupportedMode);
        // External opening is a supported mode, so the answer here is Failed rather than
        // UnsupportedMode: the URL is at fault, not the mode.
        QCOMPARE(launcher.launch(QUrl(QStringLiteral("no scheme")), UrlLauncherPlugin::Mode::ExternalApplication),
                 UrlLauncherPlugin::Result::Failed);
    }

    void fileDialogFilters()
    {
        using Group = FileSelectorPlugin::TypeGroup;
        // The middle group has no extensions and is left out, separator included, instead of
        // giving an empty pair of brackets.
        const QList<Group> groups{{QStringLiteral("Images"), {QStringLiteral("png"), QStringLiteral("jpg")}},
                                  {QStringLiteral("Nothing"), {}},
                                  {QStringLiteral("PDF"), {QStringLiteral("pdf")}}};
        QCOMPARE(QtFileSelectorPlugin::nameFilter(groups), QStringLiteral("Images (*.png *.jpg);;PDF (*.pdf)"));
        QCOMPARE(QtFileSelectorPlugin::nameFilter({}), QString());
    }
};

QTEST_MAIN(HostPluginsTest)
#include "tst_host_plugins.moc"
