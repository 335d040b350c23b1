/*
 * Supplies the installation id and the device description that registration and sign-out send, and
 * turns such a description into a readable label. The id lives in the app's key-value store and is
 * created on first use. The description is gathered once and then served from memory, and the same
 * labelling serves this computer and any other description passed in.
 */
#include "core/session/device_identity.h"

#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/json_read.h"

#include <QRandomGenerator>
#include <QSysInfo>
#include <QtDebug>

#include <optional>

#ifdef _WIN32
#include <QSettings>
#endif

namespace {

struct OsDetails {
    QString productName;
    QString displayVersion;
};

OsDetails osDetails()
{
#ifdef _WIN32
    const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
                        QSettings::NativeFormat);
    // A missing registry value reads as an empty string, which info() tolerates.
    return {key.value(QStringLiteral("ProductName")).toString(),
            key.value(QStringLiteral("DisplayVersion")).toString()};
#else
    return {QSysInfo::prettyProductName(), QString()};
#endif
}

} // namespace

QString DeviceIdentity::installationId()
{
    KvContainer& store = AppStorage::container();
    // A missing, non-string or too short value falls through to a new id, which then overwrites
    // it.
    if (const std::optional<Json> stored = store.get(QLatin1String(kStoreKey)); stored && stored->is_string()) {
        const QString id = QString::fromStdString(stored->get<std::string>());
        if (id.size() >= 16)
            return id;
    }
    static const char kHex[] = "0123456789abcdef";
    QString id;
    id.reserve(32);
    // Each draw from the system generator is 0 to 15 and picks one digit, so 32 draws give 128
    // random bits.
    for (int i = 0; i < 32; ++i)
        id += QLatin1Char(kHex[QRandomGenerator::system()->bounded(16)]);
    store.set(QLatin1String(kStoreKey), id.toStdString());
    return id;
}

Json DeviceIdentity::info()
{
    // A function-local static is initialised once, even with concurrent callers. A failure is
    // cached too: the empty texts stay until the process ends.
    static const Json cached = [] {
        QString model;
        QString osVersion;
        try {
            model = QSysInfo::machineHostName();
            const OsDetails os = osDetails();
            // Trimming drops the joining space when one part is empty: "Name" with no version
            // gives "Name", not "Name ".
            osVersion = (os.productName + QLatin1Char(' ') + os.displayVersion).trimmed();
        } catch (const std::exception& e) {
            qDebug().noquote() << "[DEVICE] info failed:" << e.what();
            // Both are cleared so that a failure halfway leaves no partial description.
            model.clear();
            osVersion.clear();
        }
        Json m = Json::object();
        m["platform"] = "windows";
        m["client"] = "windows_app";
        m["model"] = model.toStdString();
        m["os_version"] = osVersion.toStdString();
        return m;
    }();
    return cached;
}

// An unknown client falls back to the platform text. For example, "ipad_app" with model "Desk"
// gives "iPad · Desk", and without a model just "iPad".
QString DeviceIdentity::labelOf(const Json& info)
{
    const QString client = JsonRead::str(info, "client");
    QString kind;
    if (client == QLatin1String("android_app"))
        kind = QStringLiteral("Android");
    else if (client == QLatin1String("ios_app"))
        kind = QStringLiteral("iPhone");
    else if (client == QLatin1String("ipad_app"))
        kind = QStringLiteral("iPad");
    else if (client == QLatin1String("macos_app"))
        kind = QStringLiteral("Mac");
    else if (client == QLatin1String("windows_app"))
        kind = QStringLiteral("Windows");
    else if (client == QLatin1String("linux_app"))
        kind = QStringLiteral("Linux");
    else
        kind = JsonRead::str(info, "platform");
    const QString model = JsonRead::str(info, "model");
    return model.isEmpty() ? kind : kind + QStringLiteral(" · ") + model;
}

QString DeviceIdentity::label()
{
    return labelOf(info());
}
