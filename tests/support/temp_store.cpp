/*
 * Empties the local store when the object is made and again when it goes, and gives tests direct
 * access to the store's files. Both wiping and restart() end with AppStorage::reload(), so the
 * store in memory follows what is on disk by then.
 */
#include "tests/support/temp_store.h"

#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

const QString kContainers[] = {QString::fromLatin1(AppStorage::kContainer),
                               QString::fromLatin1(AppStorage::kCacheContainer)};

} // namespace

TempStore::TempStore()
{
    wipe_();
}

TempStore::~TempStore()
{
    wipe_();
}

void TempStore::wipe_()
{
    for (const QString& name : kContainers) {
        QFile::remove(mainFile(name));
        QFile::remove(backupFile(name));
    }
#ifndef _WIN32
    QFile::remove(Protector::keyFilePath());
    // Removing the file is not enough, as the key is also held in memory.
    Protector::forgetKey();
#endif
    AppStorage::setClock({});
    AppStorage::reload();
}

QString TempStore::mainFile(const QString& container)
{
    return KvContainer::open(container).filePath();
}

QString TempStore::backupFile(const QString& container)
{
    return KvContainer::open(container).backupPath();
}

QByteArray TempStore::read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TempStore::write(const QString& path, const QByteArray& bytes)
{
    // The folder may not exist yet when a test plants a file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TempStore::restart()
{
#ifndef _WIN32
    // Dropped before the reload, so that the reload cannot work with the key from before the
    // restart.
    Protector::forgetKey();
#endif
    AppStorage::reload();
}
