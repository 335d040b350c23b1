// Protection of secrets at rest for the current user: DPAPI on Windows, elsewhere a
// secretbox under a per-user key kept in a 0600 file outside the Documents folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Protector {
public:
    Protector() = delete;

    // None when protection is unavailable; the caller must then not store the secret.
    static std::optional<QByteArray> protect(const QByteArray& plain);
    // None for anything this user cannot open: another key, damaged or truncated bytes.
    static std::optional<QByteArray> unprotect(const QByteArray& sealed);

    // The stored text form: Base64 of the protected bytes of the UTF-8 text.
    static std::optional<QString> protectText(const QString& plain);
    static std::optional<QString> unprotectText(const QString& stored);

#ifndef _WIN32
    static QString keyFilePath();
    // Forgets the key held in memory, so that the next use reads the key file again.
    static void forgetKey();
#endif
};
