// The baseline of the signed-in start: a bare Qt client of the same back office. It checks the
// stored session as tolvaren does (auth_me with the token, from TOLVAREN_BENCH_TOKEN: it keeps no
// store), then shows a 1280 × 720 window of a sidebar and a QListView that asks the first page of
// repairs_list through QNetworkAccessManager and reads it with QJsonDocument. With
// TOLVAREN_QUIT_AFTER_FIRST_FRAME=shell it says "shell-frame" after the window's first frame and
// quits, by the same watch as tolvaren's.
#include "host/posix/first_frame_exit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringListModel>
#include <QUrlQuery>

#include <cstdio>

namespace {

// The window is the shell here: the watch takes the first paint of this class.
class ShellPage : public QWidget {
    Q_OBJECT
};

QNetworkRequest request(const QString& endpoint, const QUrlQuery& query = {})
{
    QUrl url(qEnvironmentVariable("TOLVAREN_API_BASE") + QStringLiteral("/app/api_mobile/") + endpoint
             + QStringLiteral(".php"));
    url.setQuery(query);
    QNetworkRequest r(url);
    r.setRawHeader("Authorization", "Bearer " + qgetenv("TOLVAREN_BENCH_TOKEN"));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QNetworkAccessManager net;
    ShellPage window;
    window.resize(1280, 720);
    auto* layout = new QHBoxLayout(&window);
    auto* sidebar = new QListWidget(&window);
    sidebar->setFixedWidth(240);
    for (const char* section : {"Dashboard", "Repairs", "Point of sale", "Products", "Customers", "Debts", "Suppliers",
                                "Invoices", "Expenses", "Reports", "Team", "Settings"})
        sidebar->addItem(QString::fromLatin1(section));
    layout->addWidget(sidebar);
    auto* model = new QStringListModel(&window);
    auto* list = new QListView(&window);
    list->setModel(model);
    layout->addWidget(list, 1);
    QuitAfterFirstFrameIfAsked(&window);

    QNetworkReply* me = net.get(request(QStringLiteral("auth_me")));
    QObject::connect(me, &QNetworkReply::finished, &window, [&] {
        me->deleteLater();
        if (me->error() != QNetworkReply::NoError) {
            std::fprintf(stderr, "bench_bare_client: auth_me failed\n");
            QCoreApplication::exit(1);
            return;
        }
        window.show();
        QNetworkReply* rows = net.get(
            request(QStringLiteral("repairs_list"), QUrlQuery{{QStringLiteral("page"), QStringLiteral("1")},
                                                              {QStringLiteral("limit"), QStringLiteral("20")}}));
        QObject::connect(rows, &QNetworkReply::finished, model, [rows, model] {
            rows->deleteLater();
            QStringList lines;
            for (const QJsonValue& row : QJsonDocument::fromJson(rows->readAll()).object().value("data").toArray())
                lines << row.toObject().value("track").toString() + QStringLiteral(" — ")
                             + row.toObject().value("client_name").toString();
            model->setStringList(lines);
        });
    });
    return app.exec();
}

#include "bare_client.moc"
