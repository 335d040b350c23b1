// Leaves a signed-in session in HOME, as a user's sign-in does, for the start of a stored session:
// `bench_make_session EMAIL PASSWORD LANGUAGE` against TOLVAREN_API_BASE. Prints the session's token
// for the bare client, which has no store of its own.
#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/storage/app_storage.h"
#include "core/storage/store_writer.h"

#include <QCoreApplication>

#include <cstdio>

#include <qcoro/qcorotask.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_make_session EMAIL PASSWORD LANGUAGE\n");
        return 2;
    }
    AppStorage::init();
    SessionService session;
    try {
        const Json answer = QCoro::waitFor(ApiClient::I().post(
            QStringLiteral("auth_login"), Json{{"email", argv[1]}, {"password", argv[2]}, {"device_name", "bench"}}));
        session.saveSignIn(answer);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_make_session: the sign-in failed: %s\n", e.what());
        return 1;
    }
    if (!AppStorage::setLocale(QString::fromLocal8Bit(argv[3])))
        return 1;
    StoreWriter::instance().settle();
    std::printf("%s\n", qPrintable(AppStorage::token().value_or(QString())));
    return 0;
}
