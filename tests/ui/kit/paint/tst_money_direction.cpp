// One money form per language: in Arabic the sign stands directly before the number wherever the
// amount is shown, alone or after an Arabic word ("المتبقي: ₺1,000", never "1,000₺").
#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_text_styles.h"

#include <QApplication>
#include <QTextLayout>
#include <QtTest>

namespace {

// Where the sign and the first digit of the amount are drawn when `line` is laid out right to
// left, as an Arabic label lays it out.
std::pair<qreal, qreal> signAndDigitX(const QString& line, const QString& sign)
{
    QTextLayout layout(line, AppTextStyles::font(TextRole::bodyMedium));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine text = layout.createLine();
    text.setLineWidth(1000);
    layout.endLayout();
    const int signAt = int(line.indexOf(sign));
    const int digitAt = int(line.indexOf(QLatin1Char('1'), signAt));
    // The leftmost point at which each character is found under the pointer.
    qreal signX = -1;
    qreal digitX = -1;
    for (qreal x = 0; x < text.naturalTextWidth(); x += 0.25) {
        const int at = text.xToCursor(x, QTextLine::CursorOnCharacter);
        if (at == signAt && signX < 0)
            signX = x;
        if (at == digitAt && digitX < 0)
            digitX = x;
    }
    return {signX, digitX};
}

} // namespace

class TstMoneyDirection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppFonts::ensureLoaded();
        Translation::instance().setTables({{QStringLiteral("en"), {}}, {QStringLiteral("ar"), {}}});
        Translation::instance().setLanguage(QStringLiteral("ar"));
    }

    void signBeforeNumber_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("sign");
        QTest::newRow("alone") << QString() << "TRY" << QStringLiteral("₺");
        QTest::newRow("after an arabic word") << QStringLiteral("المتبقي: ") << "TRY" << QStringLiteral("₺");
        QTest::newRow("inside a sentence") << QStringLiteral("سيتم دفع ") << "USD" << QStringLiteral("$");
        QTest::newRow("euro after a word") << QStringLiteral("الإجمالي ") << "EUR" << QStringLiteral("€");
    }

    void signBeforeNumber()
    {
        QFETCH(QString, before);
        QFETCH(QString, currency);
        QFETCH(QString, sign);
        const QString line = before + Fmt::money(1000, currency) + QStringLiteral(" تقريبا");
        const auto [signX, digitX] = signAndDigitX(line, sign);
        QVERIFY2(signX < digitX, qPrintable(QStringLiteral("sign at %1, number at %2").arg(signX).arg(digitX)));
    }
};

QTEST_MAIN(TstMoneyDirection)
#include "tst_money_direction.moc"
