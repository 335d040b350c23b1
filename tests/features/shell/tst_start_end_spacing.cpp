// Spacing that differs at the start and the end side of the shell's pieces, measured where their
// content lands, in left to right and in right to left: the wide content panel, the sidebar's
// line, the acting bar and the site card's address row.
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "features/shell/acting_bar.h"
#include "features/shell/shell_frames.h"
#include "features/shell/shell_page.h"
#include "features/shell/site_card.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/nav/navigator.h"

#include <QApplication>
#include <QtTest/QtTest>

#include <memory>

class TstStartEndSpacing : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    std::unique_ptr<Navigator> root_;
    std::unique_ptr<QWidget> piece_;

    void setDirection(bool rtl)
    {
        Translation::instance().setLanguage(QLatin1String(rtl ? "ar" : "en"));
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    }

    // The widget whose own spacing is measured, shown.
    QWidget* open(const QString& piece)
    {
        if (piece == QLatin1String("content panel") || piece == QLatin1String("sidebar")) {
            if (!f_.signIn(QStringLiteral("admin")))
                return nullptr;
            root_ = shell_test::openShell(1280);
            auto* shell = root_ ? root_->findChild<ShellPage*>() : nullptr;
            auto* wide = shell ? qobject_cast<WideFrame*>(shell->frame()) : nullptr;
            if (!wide)
                return nullptr;
            return piece == QLatin1String("sidebar") ? wide->sidebar()
                                                     : wide->findChild<QWidget*>(QStringLiteral("contentPanel"));
        }
        if (piece == QLatin1String("acting bar")) {
            if (!f_.signIn(QStringLiteral("admin")) || !runTask(f_.session()->enterStaff(2)).value.has_value())
                return nullptr;
            piece_ = std::make_unique<ActingBar>();
            piece_->resize(700, 60);
            piece_->show();
            return piece_.get();
        }
        // The site card's address row.
        f_.bo().shop().data()["site"] =
            Json{{"available", true}, {"url", "https://kestrel.example.com"}, {"published", true}};
        if (!f_.signIn(QStringLiteral("admin")))
            return nullptr;
        auto card = std::make_unique<SiteCard>();
        card->resize(420, 260);
        card->show();
        if (!QTest::qWaitFor([&] { return card->info().has_value(); }, 3000))
            return nullptr;
        piece_ = std::move(card);
        return piece_->findChild<QWidget*>(QStringLiteral("siteAddressRow"));
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init() { f_.setUp(); }
    void cleanup()
    {
        root_.reset();
        piece_.reset();
        f_.tearDown();
        setDirection(false);
    }

    void measured_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // 4 at the start side, 18 at the end.
        QTest::newRow("content panel, left to right") << "content panel" << false << 4 << 18;
        QTest::newRow("content panel, right to left") << "content panel" << true << 18 << 4;
        // The line along the end side keeps its pixel free.
        QTest::newRow("sidebar, left to right") << "sidebar" << false << 0 << 1;
        QTest::newRow("sidebar, right to left") << "sidebar" << true << 1 << 0;
        // 12 at the start, 8 at the end.
        QTest::newRow("acting bar, left to right") << "acting bar" << false << 12 << 8;
        QTest::newRow("acting bar, right to left") << "acting bar" << true << 8 << 12;
        // 12 at the start, 4 at the end.
        QTest::newRow("address row, left to right") << "address row" << false << 12 << 4;
        QTest::newRow("address row, right to left") << "address row" << true << 4 << 12;
    }

    void measured()
    {
        QFETCH(QString, piece);
        QFETCH(bool, rtl);
        QFETCH(int, left);
        QFETCH(int, right);
        setDirection(rtl);
        QWidget* owner = open(piece);
        QVERIFY(owner);
        QTest::qWait(20);
        const QPair<int, int> room = page_test::sideRoom(owner);
        QCOMPARE(room.first, left);
        QCOMPARE(room.second, right);
    }
};

QTEST_MAIN(TstStartEndSpacing)
#include "tst_start_end_spacing.moc"
