// The store reader on its main file and its backup. Input: a first byte 'B' puts the rest in the
// backup behind a broken main file; anything else makes the rest the main file. Whatever loads,
// every reader answers without throwing, and a write then a reload gives the same data.
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "tests/fuzz/fuzz_support.h"

#include <QFile>

namespace {

void put(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fuzz::broken("cannot write the store file");
    file.write(content);
}

std::string snapshot(const KvContainer& store)
{
    return store.data().dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::useOwnHome("store");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    KvContainer& store = AppStorage::container();
    // Only the two files are made anew: emptying and making the whole folder again, and reading
    // the cache's container the store reader never touches, cost more than the reader itself.
    if (input.startsWith('B')) {
        put(store.filePath(), "{broken");
        put(store.backupPath(), input.mid(1));
    } else {
        put(store.filePath(), input);
        QFile::remove(store.backupPath());
    }
    store.reload();

    (void)AppStorage::token();
    (void)AppStorage::ownerToken();
    (void)AppStorage::profile();
    (void)AppStorage::locale();
    (void)AppStorage::themeMode();
    (void)AppStorage::motion();
    (void)AppStorage::waMode();
    (void)AppStorage::printProfile();
    (void)AppStorage::lastEmail();
    (void)AppStorage::annHidden();
    for (const QString& key : store.keys()) {
        if (key.startsWith(QLatin1String("draft_")))
            (void)AppStorage::draft(key.mid(6));
        (void)store.get(key);
    }

    store.set(QStringLiteral("fuzz_probe"), 1);
    const std::string written = snapshot(store);
    store.reload();
    if (snapshot(store) != written)
        fuzz::broken("a write then a reload gave other data");
    return 0;
}
