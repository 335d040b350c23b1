// State views and skeletons: the error view's look per failure, when buttons show, empty
// skeleton lists, and the shimmer's sweep, which runs left to right in every language.
#include "core/api/api_exception.h"
#include "core/state/translation.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"

#include <QTest>

#include <stdexcept>

// Qt Test carries table values as QVariant, so this pointer type must be declared to the meta-type
// system before errorLooks can use it as a column. The macro has to stand at global scope, outside
// the class.
Q_DECLARE_METATYPE(std::exception_ptr)

class TstStateViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts below are these very strings, so a reworded entry here must be
        // changed in the rows and checks that quote it as well.
        Translation::instance().setTables(
            {{QStringLiteral("en"),
              {{QStringLiteral("err.timeout"), QStringLiteral("The server is taking too long, try again")},
               {QStringLiteral("err.generic"), QStringLiteral("Something went wrong, please try again")},
               {QStringLiteral("err.forbidden"), QStringLiteral("You do not have permission for this")},
               {QStringLiteral("common.retry"), QStringLiteral("Try again")}}}});
    }

    void errorLooks_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<uint>("icon");
        QTest::addColumn<bool>("muted");
        // Each row holds an error and the look it must give. A failure that is not an ApiException
        // falls back to the generic text, so the "disk" of the runtime_error must not reach the
        // title.
        QTest::newRow("time-out") << std::make_exception_ptr(ApiException(ApiException::kTimeout))
                                  << "The server is taking too long, try again" << 0xE4F2u << true;
        QTest::newRow("service code") << std::make_exception_ptr(ApiException(QStringLiteral("forbidden"), 403))
                                      << "You do not have permission for this" << 0xE4E2u << false;
        QTest::newRow("other failure") << std::make_exception_ptr(std::runtime_error("disk"))
                                       << "Something went wrong, please try again" << 0xE4E2u << false;
        // A null exception_ptr is valid input and must give the same look as an unknown failure.
        // Rethrowing a null pointer is undefined, so lookFor has to keep this case apart.
        QTest::newRow("nothing") << std::exception_ptr() << "Something went wrong, please try again" << 0xE4E2u
                                 << false;
    }

    void errorLooks()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, title);
        QFETCH(uint, icon);
        QFETCH(bool, muted);
        // The choice of look is checked first without a widget, then a view built from the same
        // error must show the same title and no second line of text.
        const ErrorView::Look look = ErrorView::lookFor(error);
        QCOMPARE(look.title.text(), title);
        QCOMPARE(uint(look.icon.codePoint()), icon);
        QCOMPARE(look.tint, muted ? AppColors::muted : AppColors::danger);
        ErrorView view(error, [] {});
        QCOMPARE(view.titleLine()->text(), title);
        QVERIFY(!view.textLine());
    }

    void buttonsOnlyWithAnAction()
    {
        // The callback holds a reference to this counter, so it is declared before the view and
        // outlives it.
        int retried = 0;
        ErrorView withRetry(ApiException(ApiException::kTimeout), [&retried] { ++retried; });
        QVERIFY(withRetry.actionButton());
        QCOMPARE(withRetry.actionButton()->label(), QStringLiteral("Try again"));
        QCOMPARE(withRetry.actionButton()->kind(), BtnKind::ghost);
        withRetry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&withRetry));
        QTest::mouseClick(withRetry.actionButton(), Qt::LeftButton);
        // Polls instead of comparing at once, which leaves room for an action that runs from the
        // event loop after the click.
        QTRY_COMPARE(retried, 1);

        ErrorView noRetry(ApiException(ApiException::kTimeout));
        QVERIFY(!noRetry.actionButton());
        EmptyView labelOnly(QStringLiteral("No customers"), TvIcon::regular(0xE4D6), QStringLiteral("Add one"),
                            QStringLiteral("Add"));
        // A label with no callback makes no button, while the line of text and the default primary
        // colour stay.
        QVERIFY(!labelOnly.actionButton());
        QCOMPARE(labelOnly.textLine()->text(), QStringLiteral("Add one"));
        QCOMPARE(labelOnly.spec().color, AppColors::primary);
    }

    void theEntranceEndsInPlace()
    {
        EmptyView view(QStringLiteral("Nothing here yet"), TvIcon::regular(0xE4D6));
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The event loop has to run for the entrance to advance; the macro keeps it running and
        // gives up after two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(view.entranceProgress(), 1.0, 2000);
    }

    void anEmptySkeletonListShowsNothing()
    {
        // Zero needs its own case: n cards with n - 1 gaps would give a height of minus one gap
        // for n = 0.
        SkeletonList none(0, 74);
        QCOMPARE(none.sizeHint().height(), 0);
        SkeletonList six(6, 74);
        QCOMPARE(six.count(), 6);
        // Gaps lie between cards and not after the last, so six cards have five: 444 pixels of
        // cards plus five gaps.
        QCOMPARE(six.sizeHint().height(), 6 * 74 + 5 * SkeletonList::kGap);
        SkeletonList small(3, 40); // a card never gets smaller than its contents
        QCOMPARE(small.sizeHint().height(), 3 * 72 + 2 * SkeletonList::kGap);
    }

    void theBandSweepsAcross_data()
    {
        QTest::addColumn<qreal>("t");
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("to");
        // For a width of 100 the band is 50 wide and its left edge stands at 160·t − 30, so t =
        // 0.5 gives 50 to 100.
        QTest::newRow("start: wholly left") << 0.0 << -30.0 << 20.0;
        QTest::newRow("middle") << 0.5 << 50.0 << 100.0;
        QTest::newRow("end: wholly right") << 1.0 << 130.0 << 180.0;
    }

    void theBandSweepsAcross()
    {
        QFETCH(qreal, t);
        QFETCH(qreal, from);
        QFETCH(qreal, to);
        const auto [x1, x2] = Shimmer::band(t, 100);
        // The ends come from floating-point arithmetic, so they are held to a small absolute
        // tolerance.
        QVERIFY(qAbs(x1 - from) < 1e-9);
        QVERIFY(qAbs(x2 - to) < 1e-9);
    }

    void theSheenMovesLeftToRightInRightToLeft_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("ltr") << int(Qt::LeftToRight);
        QTest::newRow("rtl") << int(Qt::RightToLeft);
    }

    void theSheenMovesLeftToRightInRightToLeft()
    {
        QFETCH(int, direction);
        Shimmer shimmer(new SkeletonBox(std::nullopt, 20, 0));
        shimmer.setLayoutDirection(Qt::LayoutDirection(direction));
        shimmer.resize(200, 20);
        shimmer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shimmer));
        QVERIFY(shimmer.isRunning());
        // The sheen is a graphics effect on the child. Setting its phase by hand and grabbing
        // straight away, with no return to the event loop, keeps the running animation from moving
        // the band in between.
        auto* effect = static_cast<ShimmerEffect*>(shimmer.child()->graphicsEffect());
        // The band's peak stands at 3.2·t − 1.1 in alignment units: left of the middle at 0.25, right of it at 0.45.
        const auto brightAt = [&](qreal t) {
            effect->setPhase(t);
            const QImage img = shimmer.grab().toImage();
            int best = 0, bestX = -1;
            // Scans the row at y = 10, half-way down the box. The strict comparison keeps the
            // leftmost of equally bright pixels, and -1 remains if the whole row is black.
            for (int x = 0; x < img.width(); ++x) {
                const int v = qGray(img.pixel(x, 10));
                if (v > best) {
                    best = v;
                    bestX = x;
                }
            }
            return bestX;
        };
        const int early = brightAt(0.25);
        const int late = brightAt(0.45);
        // On a width of 200 the peak is expected near x = 70 for 0.25 (alignment −0.3) and near
        // 134 for 0.45 (alignment 0.34), on either side of the middle at 100.
        QVERIFY2(early < 100 && late > 100, qPrintable(QStringLiteral("%1 %2").arg(early).arg(late)));
    }
};

QTEST_MAIN(TstStateViews)
#include "tst_state_views.moc"
