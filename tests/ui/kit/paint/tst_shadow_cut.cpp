// A shadow under an opaque panel is blended only around the panel's solid part: the pixels left
// once the panel is painted must be those of the whole shadow, at the edges and the corners too.
#include "ui/kit/paint/shadow_painter.h"

#include <QPainter>
#include <QtTest>

namespace {

// The shadows of `box` on a page, then the box filled opaque over them, as a panel does.
QImage panel(const QRect& box, qreal radius, const QList<BoxShadow>& shadows, qreal opacity, qreal dpr,
             const QRegion& hidden)
{
    // The margin of 90 past the box leaves room for the shadow. With ratio 2 and the box at (80,
    // 80) sized 300 by 200, right() is 379 and bottom() 279, so the page is 469 by 369 units and
    // 938 by 738 pixels.
    QImage image(QSize(box.right() + 90, box.bottom() + 90) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0xF5, 0xF6, 0xF1));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // An empty `hidden` asks for the whole shadow. The caller may pass a region only because the
    // opaque box drawn next covers it; that fill blends with what lies beneath only at its
    // antialiased rim.
    ShadowPainter::paint(p, QRectF(box), radius, shadows, opacity, hidden);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0E, 0x15, 0x13));
    p.drawRoundedRect(QRectF(box), radius, radius);
    return image;
}

const QList<BoxShadow> kDrop{BoxShadow{QColor(0, 0, 0, 110), QPointF(0, 12), 34, 0}};
// The second shadow brings a spread and a negative sideways offset, so an error that a centred,
// unspread shadow would hide shows here.
const QList<BoxShadow> kTwo{BoxShadow{QColor(0, 0, 0, 40), QPointF(0, 2), 6, 0},
                            BoxShadow{QColor(20, 40, 30, 90), QPointF(-3, 8), 20, 4}};

// The shadows of `box` as one blur of the whole box each, however large: what a long box's
// stretched shadow must equal.
QImage wholeBlur(const QRectF& box, qreal radius, const QList<BoxShadow>& shadows, qreal dpr)
{
    QImage page(QSize(int(box.right()) + 90, int(box.bottom()) + 90) * dpr, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(dpr);
    page.fill(QColor(0xF5, 0xF6, 0xF1));
    QPainter onPage(&page);
    for (const BoxShadow& s : shadows) {
        const qreal sigma = ShadowPainter::sigmaFor(s.blurRadius);
        // The blur fades out over about three sigmas, so the buffer gets that much on each side,
        // plus the spread and one pixel for rounding. A negative spread shrinks the shape and
        // needs no extra room, hence the floor at 0.
        const int pad = int(std::ceil(3.0 * sigma + std::max<qreal>(0, s.spreadRadius))) + 1;
        QImage blur(QSize(int(std::ceil(box.width())) + 2 * pad, int(std::ceil(box.height())) + 2 * pad) * dpr,
                    QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the blur would smear them into the shadow.
        blur.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the buffer before
            // gaussianBlur changes the pixels. It scales by hand because the buffer has no pixel
            // ratio yet.
            QPainter p(&blur);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            p.setPen(Qt::NoPen);
            p.setBrush(s.color);
            const QRectF r = QRectF(QPointF(pad, pad), box.size())
                                 .adjusted(-s.spreadRadius, -s.spreadRadius, s.spreadRadius, s.spreadRadius);
            // The corner grows with the spread: radius 16 with spread 4 gives 20. It stops at half
            // the grown height, so a strip 90 high, grown to 98, could reach 49 at most.
            const qreal rr = std::min(std::max<qreal>(0, radius + s.spreadRadius), r.height() / 2);
            p.drawRoundedRect(r, rr, rr);
        }
        // The buffer is in device pixels, so the sigma, given in page units, is scaled by the
        // ratio too.
        ShadowPainter::gaussianBlur(blur, sigma * dpr);
        blur.setDevicePixelRatio(dpr);
        // Taking off the pad puts the shape, not the buffer's corner, at the box plus its offset:
        // a box at (60, 70) with offset (-3, 8) has its unspread shape start at (57, 78).
        onPage.drawImage(box.topLeft() + s.offset - QPointF(pad, pad), blur);
    }
    return page;
}

} // namespace

// Two shortcuts of the painter are held to a slower full result: leaving out the part under the
// panel, and drawing the shadow of a long box. Both comparisons are of whole images.
class TstShadowCut : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRingIsTheWholeShadow_data();
    void theRingIsTheWholeShadow();
    void aCutPastTheSolidPartShows();
    void aLongBoxHasTheWholeBlur_data();
    void aLongBoxHasTheWholeBlur();
};

void TstShadowCut::theRingIsTheWholeShadow_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<bool>("layered");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<qreal>("dpr");
    const bool drop = false;
    const bool two = true;
    QTest::newRow("panel drop") << QRect(80, 80, 400, 300) << 24.0 << drop << 1.0 << 1.0;
    QTest::newRow("half shown") << QRect(80, 80, 400, 300) << 24.0 << drop << 0.5 << 1.0;
    QTest::newRow("two, offset sideways") << QRect(70, 70, 220, 140) << 16.0 << two << 1.0 << 1.0;
    QTest::newRow("pixel ratio 2") << QRect(80, 80, 300, 200) << 24.0 << drop << 1.0 << 2.0;
    QTest::newRow("fractional radius, ratio 1.5") << QRect(81, 83, 250, 120) << 13.5 << two << 1.0 << 1.5;
    QTest::newRow("square corners") << QRect(80, 80, 200, 100) << 0.0 << drop << 1.0 << 1.0;
    QTest::newRow("pill") << QRect(80, 80, 200, 40) << 20.0 << two << 1.0 << 1.0;
}

void TstShadowCut::theRingIsTheWholeShadow()
{
    QFETCH(QRect, box);
    QFETCH(qreal, radius);
    QFETCH(bool, layered);
    const QList<BoxShadow>& shadows = layered ? kTwo : kDrop;
    QFETCH(qreal, opacity);
    QFETCH(qreal, dpr);
    const QRegion solid = ShadowPainter::solidPart(box, radius);
    // With an empty region both pictures would be painted the same way and the comparison would
    // prove nothing.
    QVERIFY(!solid.isEmpty());
    const QImage whole = panel(box, radius, shadows, opacity, dpr, {});
    const QImage cut = panel(box, radius, shadows, opacity, dpr, solid);
    QCOMPARE(cut, whole);
}

// The comparison above sees a gap: hiding the whole box (corners included) differs at the corners.
void TstShadowCut::aCutPastTheSolidPartShows()
{
    const QRect box(80, 80, 300, 200);
    const QImage whole = panel(box, 24, kDrop, 1.0, 1.0, {});
    const QImage cut = panel(box, 24, kDrop, 1.0, 1.0, QRegion(box));
    QVERIFY(cut != whole);
    // The point (81, 81) is inside the box but outside its rounded corner: it is about 32 from the
    // corner's centre at (104, 104), and the radius is 24. The panel does not cover it, so a
    // shadow missing there shows, while the centre is covered in both pictures.
    QCOMPARE(cut.pixel(box.topLeft() + QPoint(1, 1)) == whole.pixel(box.topLeft() + QPoint(1, 1)), false);
    QCOMPARE(cut.pixel(box.center()), whole.pixel(box.center()));
}

void TstShadowCut::aLongBoxHasTheWholeBlur_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<bool>("layered");
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("a card of a long text") << QRectF(80, 80, 600, 5000) << 24.0 << false << 1.0;
    QTest::newRow("a wide strip, ratio 2") << QRectF(60, 70, 3000, 90) << 16.0 << true << 2.0;
    // Fractional position and size make the shadow's edges fall between pixels, where rounding the
    // box would change the blend.
    QTest::newRow("long both ways, between pixels") << QRectF(70.5, 81.25, 1500.5, 1700.75) << 13.5 << true << 1.0;
    QTest::newRow("ratio 1.5, blurred whole") << QRectF(80, 80, 400, 1200) << 24.0 << false << 1.5;
}

void TstShadowCut::aLongBoxHasTheWholeBlur()
{
    QFETCH(QRectF, box);
    QFETCH(qreal, radius);
    QFETCH(bool, layered);
    QFETCH(qreal, dpr);
    const QList<BoxShadow>& shadows = layered ? kTwo : kDrop;
    // Size, ratio and ground must match those in wholeBlur, or the images differ before any shadow
    // is drawn. For the fractional box, 70.5 + 1500.5 + 90 gives a width of 1661.
    QImage drawn(QSize(int(box.right()) + 90, int(box.bottom()) + 90) * dpr, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(dpr);
    drawn.fill(QColor(0xF5, 0xF6, 0xF1));
    {
        QPainter p(&drawn);
        // No panel is painted over the shadow here, so its middle, under the box, is compared as
        // well.
        ShadowPainter::paint(p, box, radius, shadows);
    }
    QCOMPARE(drawn, wholeBlur(box, radius, shadows, dpr));
}

QTEST_MAIN(TstShadowCut)
#include "tst_shadow_cut.moc"
