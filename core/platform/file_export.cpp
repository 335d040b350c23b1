/*
 * Turns bytes in memory into a new file and then tries to open it. The deliver coroutine picks the
 * folder, has the name cleaned and numbered until a file can be created, and passes the resulting
 * path to the URL launcher plugin. The file is written and closed before the launcher sees it. A
 * failed launch is only logged, so the caller still gets the path; a failed write surfaces as
 * FileExportError.
 */
#include "core/platform/file_export.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Far more than a Downloads folder holds of one name; past it the export fails rather than replace a file.
constexpr int kMaxCopies = 10'000;

bool reserved(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("<>:\"/\\|?*").contains(c);
}

} // namespace

QString FileExport::targetFolder()
{
    QString home = qEnvironmentVariable("USERPROFILE");
    if (home.isEmpty())
        home = qEnvironmentVariable("HOME");
    // The folder is tested, not created. If USERPROFILE is set but has no Downloads folder, the
    // temporary folder is used and HOME is not tried.
    if (!home.isEmpty()) {
        const QString downloads = QDir(home).filePath(QStringLiteral("Downloads"));
        if (QFileInfo(downloads).isDir())
            return downloads;
    }
    return QDir::tempPath();
}

// Example: "a/b..c.pdf. " becomes "a_b..c.pdf. ", then "a_b.c.pdf. ", and ends as "a_b.c.pdf".
QString FileExport::safeName(const QString& fileName)
{
    QString name;
    name.reserve(fileName.size());
    for (const QChar c : fileName)
        name += reserved(c) ? QLatin1Char('_') : c;
    // One pass is not enough for longer runs: "...." shrinks to ".." first and to "." on the next
    // round.
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    // Windows drops trailing blanks and points, which would make two names one.
    while (name.endsWith(u' ') || name.endsWith(u'.'))
        name.chop(1);
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String("."))
        return QStringLiteral("export");
    return name;
}

QString FileExport::writeUnique(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    const QString name = safeName(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot does not start an extension: ".env" is all stem and gives ".env (2)", while
    // "a.tar.gz" gives "a.tar (2).gz".
    const QString stem = dot >= 1 ? name.left(dot) : name;
    const QString ext = dot >= 1 ? name.mid(dot) : QString();
    const QDir dir(folder);

    for (int n = 1; n <= kMaxCopies; ++n) {
        const QString candidate = dir.filePath(n == 1 ? name : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext));
        QFile file(candidate);
        // Created exclusively: a file (or a link) that appeared under this name is left alone.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // exists() follows links and is false for a dangling one, hence the second test. Any
            // other cause, such as a missing folder, would fail for each number too, so it throws
            // at once.
            if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
                continue;
            throw FileExportError(
                QStringLiteral("cannot create %1: %2").arg(candidate, file.errorString()).toStdString());
        }
        // The order matters: flush() empties Qt's buffer into the system, and only then can fsync
        // push the bytes to the disk.
        bool ok = file.write(bytes) == bytes.size() && file.flush();
#ifndef _WIN32
        ok = ok && ::fsync(file.handle()) == 0;
#endif
        if (!ok) {
            // The reason is read first because closing resets the error; the partial file is then
            // removed.
            const QString reason = file.errorString();
            file.close();
            file.remove();
            throw FileExportError(QStringLiteral("cannot write %1: %2").arg(candidate, reason).toStdString());
        }
        file.close();
        return candidate;
    }
    throw FileExportError(QStringLiteral("no free name for %1 in %2").arg(name, folder).toStdString());
}

QCoro::Task<QString> FileExport::deliver(QByteArray bytes, QString fileName, QString mimeType)
{
    Q_UNUSED(mimeType);
    // An exception from here is kept in the task and reaches the caller when it awaits.
    const QString path = writeUnique(targetFolder(), fileName, bytes);
    PluginRegistry* registry = PluginRegistry::instance();
    if (UrlLauncherPlugin* launcher = registry ? registry->find<UrlLauncherPlugin>() : nullptr) {
        if (launcher->launch(QUrl::fromLocalFile(path), UrlLauncherPlugin::Mode::ExternalApplication)
            != UrlLauncherPlugin::Result::Launched)
            qDebug().noquote() << "[EXPORT] saved, but no application opened" << QFileInfo(path).fileName();
    } else {
        qDebug() << "[EXPORT] no URL launcher to open the file";
    }
    co_return path;
}
