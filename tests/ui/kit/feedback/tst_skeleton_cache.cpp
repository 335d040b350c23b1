// The placeholder cards are drawn once and kept: after a change of theme, direction or width the
// cards shown must be those drawn afresh for the new state, never the kept picture.
#include "core/storage/app_storage.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QtTest>

namespace {

QImage render(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TstSkeletonCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppStorage::init();
        ThemeService::I().setSystemPrefersDark([] { return false; });
        ThemeService::I().init();
        ThemeService::I().setMode(QStringLiteral("light"));
    }

    void cleanup() { ThemeService::I().setMode(QStringLiteral("light")); }

    void followsEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("theme") << "theme";
        QTest::newRow("direction") << "direction";
        QTest::newRow("width") << "width";
    }

    void followsEveryChange()
    {
        QFETCH(QString, change);
        SkeletonList list(3, 74);
        QWidget* cards = &list;
        cards->resize(420, list.sizeHint().height());
        QPixmapCache::clear();
        const QImage before = render(cards);
        QCOMPARE(render(cards), before); // drawn from the kept picture

        if (change == "theme")
            ThemeService::I().setMode(QStringLiteral("dark"));
        else if (change == "direction")
            cards->setLayoutDirection(Qt::RightToLeft);
        else
            cards->resize(300, cards->height());
        const QImage shown = render(cards);
        QPixmapCache::clear();
        const QImage fresh = render(cards);
        QCOMPARE(shown, fresh);
        QVERIFY(shown != before);
    }
};

QTEST_MAIN(TstSkeletonCache)
#include "tst_skeleton_cache.moc"
