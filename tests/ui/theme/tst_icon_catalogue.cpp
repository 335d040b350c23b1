// The icon catalogue against the icon font's own style sheets: a name whose code point is not
// the one the font gives for that name draws another glyph, and nothing else would notice.
#include "ui/theme/app_icons.h"

#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

namespace {

using Sheet = QHash<QString, char32_t>;

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Each rule of the sheet, ".ph-wrench:before { content: "\e5d4"; }" (the bold sheet writes
// ".ph-bold.ph-wrench:before"), as name → code point.
Sheet readSheet(const QString& weight)
{
    static const QRegularExpression rule(
        QStringLiteral(R"re(\.ph-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9a-f]+)")re"));
    Sheet sheet;
    const QString css = readText(QStringLiteral(TV_ICON_SHEETS "/%1/style.css").arg(weight));
    for (const QRegularExpressionMatch& m : rule.globalMatch(css))
        sheet.insert(m.captured(1), char32_t(m.captured(2).toUInt(nullptr, 16)));
    return sheet;
}

// The font's name of a catalogue name: "arrowUUpLeft" → "arrow-u-up-left".
QString fontName(const QString& catalogueName)
{
    QString out;
    for (const QChar c : catalogueName) {
        if (c.isUpper())
            out += QLatin1Char('-') + c.toLower();
        else
            out += c;
    }
    return out;
}

} // namespace

class IconCatalogueTest : public QObject {
    Q_OBJECT

private:
    Sheet regular_;
    Sheet bold_;

    const Sheet& sheetOf(bool bold) const { return bold ? bold_ : regular_; }

private Q_SLOTS:
    void initTestCase()
    {
        regular_ = readSheet(QStringLiteral("regular"));
        bold_ = readSheet(QStringLiteral("bold"));
        // Both sheets list the whole font (some 1,500 glyphs); far fewer means they were not read.
        QVERIFY2(regular_.size() > 1000, qPrintable(QString::number(regular_.size())));
        QVERIFY2(bold_.size() > 1000, qPrintable(QString::number(bold_.size())));
        QCOMPARE(regular_.value(QStringLiteral("wrench")), char32_t(0xE5D4));
    }

    void namedAsTheFont_data()
    {
        QTest::addColumn<TvIcon>("icon");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bold");
        QTest::newRow("wrench") << AppIcons::wrench << "wrench" << false;
        QTest::newRow("house") << AppIcons::house << "house" << false;
        QTest::newRow("x") << AppIcons::x << "x" << false;
        QTest::newRow("x-circle") << AppIcons::xCircle << "x-circle" << false;
        QTest::newRow("check-circle") << AppIcons::checkCircle << "check-circle" << false;
        QTest::newRow("warning-circle") << AppIcons::warningCircle << "warning-circle" << false;
        QTest::newRow("wifi-slash") << AppIcons::wifiSlash << "wifi-slash" << false;
        QTest::newRow("bell-ringing") << AppIcons::bellRinging << "bell-ringing" << false;
        QTest::newRow("arrow-u-up-left") << AppIcons::arrowUUpLeft << "arrow-u-up-left" << false;
        QTest::newRow("whatsapp-logo") << AppIcons::whatsappLogo << "whatsapp-logo" << false;
        QTest::newRow("hand-coins") << AppIcons::handCoins << "hand-coins" << false;
        QTest::newRow("rocket-launch") << AppIcons::rocketLaunch << "rocket-launch" << false;
        QTest::newRow("hourglass-medium") << AppIcons::hourglassMedium << "hourglass-medium" << false;
        QTest::newRow("check bold") << AppIcons::checkBold << "check" << true;
        QTest::newRow("plus bold") << AppIcons::plusBold << "plus" << true;
        QTest::newRow("minus bold") << AppIcons::minusBold << "minus" << true;
    }

    void namedAsTheFont()
    {
        QFETCH(TvIcon, icon);
        QFETCH(QString, name);
        QFETCH(bool, bold);

        QVERIFY2(sheetOf(bold).contains(name), qPrintable(name));
        QCOMPARE(uint(icon.codePoint()), uint(sheetOf(bold).value(name)));
        QCOMPARE(icon.isBold(), bold);
        // The weight's own font holds the glyph.
        QVERIFY(QFontMetrics(icon.font(24)).inFontUcs4(icon.codePoint()));
    }

    // Every line of the catalogue, not only the handful above: its name read as the font's
    // name, in the weight its "Bold" ending says, gives the code point written beside it.
    void everyEntryNamedAsTheFont()
    {
        static const QRegularExpression entry(QStringLiteral(
            R"(static\s+constexpr\s+TvIcon\s+(\w+)\s*=\s*TvIcon::(regular|bold)\(\s*0x([0-9A-Fa-f]+)\s*\))"));
        const QString source = readText(QStringLiteral(TV_ICON_CATALOGUE));
        int entries = 0;
        for (const QRegularExpressionMatch& m : entry.globalMatch(source)) {
            ++entries;
            QString name = m.captured(1);
            const bool bold = m.captured(2) == QLatin1String("bold");
            QVERIFY2(name.endsWith(QLatin1String("Bold")) == bold, qPrintable(name));
            if (bold)
                name.chop(4);
            const QString font = fontName(name);
            QVERIFY2(sheetOf(bold).contains(font), qPrintable(m.captured(1) + QStringLiteral(": no ") + font));
            const uint written = m.captured(3).toUInt(nullptr, 16);
            const uint given = sheetOf(bold).value(font);
            QVERIFY2(written == given, qPrintable(QStringLiteral("%1: 0x%2, the font's %3 is 0x%4")
                                                      .arg(m.captured(1))
                                                      .arg(written, 0, 16)
                                                      .arg(font)
                                                      .arg(given, 0, 16)));
        }
        // The catalogue holds some seventy glyphs; far fewer read means the lines changed shape.
        QVERIFY2(entries > 50, qPrintable(QString::number(entries)));
    }
};

QTEST_MAIN(IconCatalogueTest)
#include "tst_icon_catalogue.moc"
