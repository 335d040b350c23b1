/*
 * Saves shared bytes to disk or puts shared text on the clipboard, and reports which of the two
 * happened. shareFile() settles the folder, takes an unused name from freePath(), writes the file
 * and then calls the reveal callback. A failure up to the write returns a default Result, while
 * the outcome of revealing is not reported.
 */
#include "host/plugins/qt_share_plugin.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

QtSharePlugin::QtSharePlugin(QString folder, Reveal reveal) : folder_(std::move(folder)), reveal_(std::move(reveal)) {}

QString QtSharePlugin::freePath(const QString& folder, const QString& fileName)
{
    // Only the name counts: a name with folders in it must not write elsewhere.
    QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("shared");
    const QDir dir(folder);
    QString candidate = dir.filePath(name);
    const QFileInfo info(name);
    // The number goes before the last suffix only: a.tar.gz splits into a.tar and gz, so its
    // second copy is "a.tar (1).gz".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

SharePlugin::Result QtSharePlugin::shareFile(const QByteArray& bytes, const QString& fileName, const QString&)
{
    QString folder = folder_;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // mkpath creates missing parents too and also succeeds when the folder already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString path = freePath(folder, fileName);
    // QSaveFile writes to a temporary file that commit() moves to path, so a failed or short write
    // leaves no partial file under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    // Called after commit(), when the file can be found under path; an empty callback skips this.
    if (reveal_)
        reveal_(path);
    return {Status::Saved, path};
}

SharePlugin::Result QtSharePlugin::shareText(const QString& text, const QString&)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    clipboard->setText(text);
    return {Status::Copied, {}};
}

void QtSharePlugin::revealInFileManager(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // Blocks for two seconds at most. An error or a timeout falls through to opening the
        // containing folder.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
