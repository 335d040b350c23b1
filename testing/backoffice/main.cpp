// tolvaren-backoffice: the demo shop on a loopback port, for `make run` and for trying the application by hand.
#include "testing/backoffice/backoffice_server.h"
#include "testing/backoffice/demo_shop.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Returns 2 for an unusable port or seed, 1 when listening fails, and otherwise the event loop's
// result.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvaren-backoffice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local test back office with its demo shop."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."), QStringLiteral("N"),
                                        QStringLiteral("0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Demo shop seed (JSON) instead of the built-in one."),
                                        QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(seedOption);
    // Prints the help or an error and exits the process itself on --help or an unknown option.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The range is checked before the cast to quint16 below, where 65536 would wrap to 0 and
    // silently mean any free port.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "tolvaren-backoffice: --port wants a number from 0 to 65535\n");
        return 2;
    }

    Json seed;
    if (parser.isSet(seedOption)) {
        QString error;
        const auto read = DemoShop::readSeed(parser.value(seedOption), &error);
        if (!read) {
            std::fprintf(stderr, "tolvaren-backoffice: cannot use seed %s: %s\n", qPrintable(parser.value(seedOption)),
                         qPrintable(error));
            return 2;
        }
        seed = *read;
    } else {
        seed = DemoShop::builtInSeed();
    }

    // The shop works on the server, so it is declared second and destroyed first.
    BackofficeServer server;
    DemoShop shop(server);
    // Loaded before listening starts, so that the first request already finds the shop's data.
    shop.load(seed);
    // Requests are logged to stderr, apart from the address and accounts on stdout.
    QObject::connect(&server, &BackofficeServer::answered, [](const HttpRequest& r, int status) {
        std::fprintf(stderr, "%s %s %d\n", r.method.constData(), qPrintable(r.endpoint.isEmpty() ? r.path : r.endpoint),
                     status);
    });

    if (!server.listen(quint16(port))) {
        std::fprintf(stderr, "tolvaren-backoffice: cannot listen on 127.0.0.1:%u: %s\n", port,
                     qPrintable(server.errorString()));
        return 1;
    }
    // Read only after listen(), since with port 0 the real port is not known earlier.
    std::printf("listening on %s\n", qPrintable(server.baseUrl().toString()));
    // A seed from a file may come without a list of users.
    if (shop.data().contains("users") && shop.data()["users"].is_array()) {
        std::printf("demo accounts:\n");
        for (const Json& u : shop.data()["users"])
            std::printf("  %-10s %s / %s\n", u.value("role", std::string()).c_str(),
                        u.value("email", std::string()).c_str(), u.value("password", std::string()).c_str());
    }
    // Into a pipe, stdout is buffered in blocks, and exec() does not return while the server runs;
    // without the flush a script waiting for the address would see nothing.
    std::fflush(stdout);
    return app.exec();
}
