// A phone field reads left to right as a whole in a right-to-left screen: the dialling code
// first, as typed, with the number right after it; other fields follow the screen.
#include "core/state/obs.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/field_frame.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_fonts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

TextLine* prefixOf(AppTextField& field)
{
    for (TextLine* line : field.frame()->findChildren<TextLine*>())
        if (!line->text().isEmpty())
            return line;
    return nullptr;
}

QImage grab(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TstFieldDirection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void phoneReadsLeftToRight_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("screen");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }

    void phoneReadsLeftToRight()
    {
        QFETCH(Qt::LayoutDirection, screen);
        Obs<QString> value(QStringLiteral("612345678"));
        AppTextField field(value);
        field.setKeyboardType(KeyboardType::phone);
        field.setLtr(true);
        field.setPrefixText(QStringLiteral("+33  "));
        field.setLayoutDirection(screen);
        field.resize(360, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));

        TextLine* prefix = prefixOf(field);
        QVERIFY(prefix);
        auto* editor = qobject_cast<QLineEdit*>(field.editor());
        QVERIFY(editor);
        // The code sits before the number, and the number starts right after it.
        QVERIFY2(prefix->geometry().right() < editor->geometry().left(),
                 qPrintable(QStringLiteral("code at %1, number at %2").arg(prefix->x()).arg(editor->x())));
        QVERIFY(editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < editor->width() / 2);

        // The code itself is drawn as in a left-to-right screen ("+33", never "33+").
        TextLine reference(QStringLiteral("+33  "), prefix->textFont(), prefix->color());
        reference.setLayoutDirection(Qt::LeftToRight);
        reference.resize(prefix->size());
        QCOMPARE(grab(prefix), grab(&reference));
    }

    // A field of text keeps the screen's order: its icon and text start on the screen's side.
    void textFollowsTheScreen()
    {
        Obs<QString> value(QStringLiteral("Kestrel"));
        AppTextField field(value);
        field.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(field.frame()->layoutDirection(), Qt::RightToLeft);
        field.setLtr(true);
        QCOMPARE(field.frame()->layoutDirection(), Qt::RightToLeft);
    }
};

QTEST_MAIN(TstFieldDirection)
#include "tst_field_direction.moc"
