// Gives a test an empty local store, and lets it look at the files and restart the store.
#pragma once

#include <QByteArray>
#include <QString>

class TempStore {
public:
    // Removes the store files of both containers and the protector's key, and reopens.
    TempStore();
    // Leaves nothing behind for the next test and puts the real clock back.
    ~TempStore();

    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    static QString mainFile(const QString& container = QStringLiteral("tolvaren"));
    static QString backupFile(const QString& container = QStringLiteral("tolvaren"));
    static QByteArray read(const QString& path);
    static void write(const QString& path, const QByteArray& bytes);

    // What a new process would see: both containers and the key read again from disk.
    static void restart();

private:
    static void wipe_();
};
