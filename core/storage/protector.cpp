#include "core/storage/protector.h"

#include <QHash>

namespace {

// The token and the owner's token, and a few replaced ones: far more would mean something is wrong.
constexpr qsizetype kMaxUnsealedTexts = 8;

QHash<QString, QString>& unsealedTexts()
{
    static QHash<QString, QString> memo;
    return memo;
}

} // namespace

#ifdef _WIN32
#include <wincrypt.h>
#include <windows.h>
#else
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/storage/atomic_file.h"

#include <sodium.h>
#endif

#ifdef _WIN32

std::optional<QByteArray> Protector::protect(const QByteArray& plain)
{
    DATA_BLOB in{DWORD(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.constData()))};
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    QByteArray sealed(reinterpret_cast<const char*>(out.pbData), qsizetype(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

std::optional<QByteArray> Protector::unprotect(const QByteArray& sealed)
{
    if (sealed.isEmpty())
        return std::nullopt;
    DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE*>(const_cast<char*>(sealed.constData()))};
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    QByteArray plain(reinterpret_cast<const char*>(out.pbData), qsizetype(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

#else

namespace {

constexpr qsizetype kKeySize = crypto_secretbox_KEYBYTES;

struct KeyState {
    bool loaded = false;
    QByteArray key;
};

KeyState& keyState()
{
    static KeyState state;
    return state;
}

std::optional<QByteArray> readKeyFile(const QString& path)
{
    std::optional<QByteArray> bytes = AtomicFile::readRegular(path, kKeySize + 1);
    if (!bytes || bytes->size() != kKeySize)
        return std::nullopt;
    return bytes;
}

// The key goes to a private temporary file first and is then moved into place, so it is never
// readable by others nor seen half written.
bool installKey(const QString& path, const QByteArray& key, bool replace)
{
    const std::optional<QString> temporary = AtomicFile::writeTemporary(path, key);
    if (!temporary)
        return false;
    // Without `replace`, a key another process made first wins.
    return AtomicFile::install(*temporary, path, replace);
}

std::optional<QByteArray> loadKey()
{
    if (sodium_init() < 0)
        return std::nullopt;
    const QString path = Protector::keyFilePath();
    AtomicFile::removeLeftovers({path});
    if (auto key = readKeyFile(path))
        return key;
    const bool damaged = QFile::exists(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return std::nullopt;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray fresh(kKeySize, '\0');
    randombytes_buf(fresh.data(), size_t(fresh.size()));
    // A damaged key can open nothing; replacing it lets the user sign in again.
    if (installKey(path, fresh, damaged))
        return fresh;
    // Another process may have made the key meanwhile.
    return readKeyFile(path);
}

const QByteArray* currentKey()
{
    KeyState& state = keyState();
    if (!state.loaded) {
        if (auto key = loadKey()) {
            state.key = *key;
            state.loaded = true;
        }
    }
    return state.loaded ? &state.key : nullptr;
}

} // namespace

QString Protector::keyFilePath()
{
    // Deliberately not under Documents, where the store files live and which users share.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/tolvaren/protector.key");
}

void Protector::forgetKey()
{
    unsealedTexts().clear(); // what the old key opened is not known to open with the next
    KeyState& state = keyState();
    if (!state.key.isEmpty())
        sodium_memzero(state.key.data(), size_t(state.key.size()));
    state = KeyState{};
}

std::optional<QByteArray> Protector::protect(const QByteArray& plain)
{
    const QByteArray* key = currentKey();
    if (!key)
        return std::nullopt;
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          (unsigned long long)plain.size(), out,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    return sealed;
}

std::optional<QByteArray> Protector::unprotect(const QByteArray& sealed)
{
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead)
        return std::nullopt;
    const QByteArray* key = currentKey();
    if (!key)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plain(sealed.size() - overhead, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                   (unsigned long long)(sealed.size() - crypto_secretbox_NONCEBYTES), in,
                                   reinterpret_cast<const unsigned char*>(key->constData()))
        != 0)
        return std::nullopt;
    return plain;
}

#endif

std::optional<QString> Protector::protectText(const QString& plain)
{
    const auto sealed = protect(plain.toUtf8());
    if (!sealed)
        return std::nullopt;
    return QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> Protector::unprotectText(const QString& stored)
{
    // The token goes with every request: each stored text is unsealed once, not once per request.
    QHash<QString, QString>& memo = unsealedTexts();
    if (const auto it = memo.constFind(stored); it != memo.constEnd())
        return *it;
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const auto plain = unprotect(*decoded);
    if (!plain)
        return std::nullopt;
    if (memo.size() >= kMaxUnsealedTexts)
        memo.clear();
    return *memo.insert(stored, QString::fromUtf8(*plain));
}
