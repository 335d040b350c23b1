// The kit's text fields: digits typed with Arabic-Indic or Persian keyboards, password
// fields, the label, error and eye, focus looks and the search box's clear button.
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/field_frame.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/paint/text_line.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// QTest's own typing knows only ASCII keys; a keyboard layout sends its text with the key.
void typeText(QWidget* w, const QString& text)
{
    // Each QChar goes out as its own press and release with Qt::Key_unknown, so the widget has
    // only the event's text to act on. "١٢٣" makes three pairs, and the field has to handle every
    // digit as it arrives, not one whole string as with a paste.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so the events can live on the stack and the caller
        // may read the field straight after typeText().
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data supplies the rows for the
// slot named without that ending, and initTestCase() runs once before them all. Each test builds
// its own Obs values and widgets, so only the translation table is shared.
class TstTextFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The table must be in place before a field is built: theSearchClearButton() expects the
        // tooltip "Clear", which comes from common.clear here.
        Translation::instance().setTables({{QStringLiteral("en"),
                                            {{QStringLiteral("common.optional"), QStringLiteral("optional")},
                                             {QStringLiteral("common.clear"), QStringLiteral("Clear")}}}});
    }

    void typedDigits_data()
    {
        // The column names and types have to match the QFETCH calls in typedDigits(), because
        // QTest looks them up by name while the test runs.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("arabic-indic") << "plain"
                                      << "" << 0 << QStringLiteral("١٢٣") << "123" << 3;
        // With the cursor at 1 in "ab", three digits land between the letters and the cursor moves
        // to 1 + 3 = 4. A field that converted digits by setting the whole text again would leave
        // the cursor at the end, 5.
        QTest::newRow("cursor kept mid-text") << "plain"
                                              << "ab" << 1 << QStringLiteral("١٢٣") << "a123b" << 4;
        // The decimal separator ٫ is converted too, into a dot, so four typed characters stay
        // four.
        QTest::newRow("persian") << "plain"
                                 << "" << 0 << QStringLiteral("۴۵٫۶") << "45.6" << 4;
        // A password must reach its owner exactly as typed, so an obscured field leaves the digits
        // alone.
        QTest::newRow("password keeps them") << "password"
                                             << "" << 0 << QStringLiteral("١٢٣") << QStringLiteral("١٢٣") << 3;
        QTest::newRow("search") << "search"
                                << "x" << 1 << QStringLiteral("٧") << "x7" << 2;
        // Five characters are typed and the "a" is refused, which leaves four and the cursor at 4.
        // The comma stays a comma.
        QTest::newRow("money drops letters") << "money"
                                             << "" << 0 << QStringLiteral("12a,5") << "12,5" << 4;
        // Digit conversion and the money formatters have to work on the same key: a formatter that
        // saw the unconverted digit could drop it as no digit.
        QTest::newRow("money arabic-indic") << "money"
                                            << "" << 0 << QStringLiteral("٥٠,٢") << "50,2" << 4;
    }

    void typedDigits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);

        // Declared before the host, so it is destroyed after the host and the fields bound to it.
        Obs<QString> text(before);
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        QLineEdit* edit = nullptr;
        QStringList heard;
        if (kind == QLatin1String("search")) {
            auto* f = new SearchField(text);
            column->addWidget(f);
            edit = f->editor();
            connect(f, &SearchField::changed, this, [&heard](const QString& t) { heard << t; });
        } else {
            auto* f = new AppTextField(text);
            f->setObscure(kind == QLatin1String("password"));
            if (kind == QLatin1String("money"))
                f->setInputFormatters(moneyFormatters());
            column->addWidget(f);
            // The editor of an AppTextField is not a QLineEdit in every mode, so the cast can give
            // null, and the QVERIFY below stops the test before it is used.
            edit = qobject_cast<QLineEdit*>(f->editor());
            connect(f, &AppTextField::changed, this, [&heard](const QString& t) { heard << t; });
        }
        QVERIFY(edit);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        edit->setFocus();
        // The cursor is placed last before typing, so nothing the focus change does to it can move
        // the insertion point.
        edit->setCursorPosition(cursor);
        typeText(edit, typed);
        QCOMPARE(edit->text(), after);
        QCOMPARE(edit->cursorPosition(), cursorAfter);
        QCOMPARE(text.get(), after);
        // Checked first because last() must not be called on an empty list. How often changed
        // fires is left open; only its final value counts.
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last(), after);
    }

    void theControllerFillsTheField()
    {
        Obs<QString> text;
        AppTextField field(text);
        text = QStringLiteral("٣ set by the program");
        // Text the program sets is the caller's own value: shown as it is.
        QCOMPARE(field.text(), QStringLiteral("٣ set by the program"));
    }

    void aPasswordFieldHasOneLineAndTheEye()
    {
        Obs<QString> text(QStringLiteral("secret"));
        AppTextField field(text);
        auto* suffix = new QWidget;
        // The line count and the suffix are set before obscuring on purpose. The field has to set
        // them aside while it is a password field and bring them back after setObscure(false).
        field.setMaxLines(3);
        field.setSuffix(suffix);
        field.setObscure(true);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        auto* edit = qobject_cast<QLineEdit*>(field.editor());
        QVERIFY2(edit, "an obscured field edits one line");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(!suffix->isVisible());
        auto* eye = field.findChild<GlyphButton*>();
        QVERIFY(eye && eye->isVisible());
        QCOMPARE(eye->glyph().codePoint(), char32_t(0xE220));
        // The eye changes only the echo mode and its own glyph; the same line edit stays in use
        // and keeps its text.
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->glyph().codePoint(), char32_t(0xE224));
        QCOMPARE(edit->text(), QStringLiteral("secret"));

        // Not obscured any more: several lines and the caller's suffix.
        field.setObscure(false);
        // The editor is asked for again, as the switch to several lines replaces the line edit;
        // the old edit pointer is not used past this point.
        QVERIFY(!qobject_cast<QLineEdit*>(field.editor()));
        QVERIFY(suffix->isVisible());
        QVERIFY(!eye->isVisible());
    }

    void labelAndOptionalTag_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<bool>("labelShown");
        QTest::addColumn<bool>("tagShown");
        // The tag depends on the label: setOptional(true) without a label shows neither.
        QTest::newRow("no label, optional") << "" << true << false << false;
        QTest::newRow("label") << "Phone" << false << true << false;
        QTest::newRow("label, optional") << "Phone" << true << true << true;
    }

    void labelAndOptionalTag()
    {
        QFETCH(QString, label);
        QFETCH(bool, optional);
        QFETCH(bool, labelShown);
        QFETCH(bool, tagShown);
        Obs<QString> text;
        AppTextField field(text);
        field.setLabel(label);
        field.setOptional(optional);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // isVisible() is true only when the parents are visible as well, so the field has to be
        // shown before these checks mean anything.
        QCOMPARE(field.labelRow()->isVisible(), labelShown);
        QCOMPARE(field.optionalTag()->isVisible(), tagShown);
    }

    void errorLines()
    {
        Obs<QString> text;
        QWidget form;
        auto* column = new QVBoxLayout(&form);
        auto* f = new AppTextField(text);
        AppTextField& field = *f;
        // The field sits inside a form because validateAll() is given the parent and must find the
        // field below it.
        column->addWidget(f);
        form.resize(240, 160);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!field.shownError());
        QVERIFY(!field.errorLine()->isVisible());
        const QString longText = QStringLiteral("Enter a valid phone number with the country code first and then "
                                                "the number without spaces or dashes, as printed on the card");
        field.setErrorText(longText);
        QCOMPARE(field.shownError().value(), longText);
        QVERIFY(field.errorLine()->isVisible());
        QCOMPARE(field.errorLine()->linesFor(field.errorLine()->width()).size(), 2);
        // Two lines alone could mean that the text just fits; the elision check proves that it was
        // cut at the second line.
        QVERIFY(field.errorLine()->isElided(field.errorLine()->width()));

        // The validator's message takes the place of the error text while it has one.
        field.setValidator([](const QString& t) -> std::optional<QString> {
            if (t.isEmpty())
                return QStringLiteral("This field is required");
            return std::nullopt;
        });
        QVERIFY(!field.validate());
        QCOMPARE(field.shownError().value(), QStringLiteral("This field is required"));
        // The validator now accepts "x", so the earlier error text shows again. validateAll()
        // still returns true: a text from setErrorText() does not count as a failed validation.
        text = QStringLiteral("x");
        QVERIFY(AppTextField::validateAll(&form));
        QCOMPARE(field.shownError().value(), longText);
    }

    void focusTurnsTheIconAndTheRing()
    {
        Obs<QString> a, b;
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* first = new AppTextField(a);
        first->setIcon(TvIcon::regular(0xE3D6));
        auto* second = new AppTextField(b);
        column->addWidget(first);
        column->addWidget(second);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        first->editor()->setFocus();
        // Focus and glow change while the event loop runs, so the QTRY macros keep polling until
        // the value arrives or the time runs out.
        QTRY_VERIFY(first->frame()->isFocused());
        QTRY_COMPARE(first->frame()->glowProgress(), 1.0);
        second->editor()->setFocus();
        QTRY_VERIFY(!first->frame()->isFocused());
        QTRY_COMPARE(first->frame()->glowProgress(), 0.0);
    }

    void theSearchClearButton()
    {
        Obs<QString> text(QStringLiteral("abc"));
        SearchField field(text);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The field already holds "abc", which shows that text alone does not bring the button
        // out.
        QVERIFY(!field.clearButton()->isVisible());
        field.setShowClear(true);
        QVERIFY(field.clearButton()->isVisible());
        QCOMPARE(field.clearButton()->toolTip(), QStringLiteral("Clear"));
        QSignalSpy cleared(&field, &SearchField::cleared);
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(cleared.size(), 1);
        // Clearing is the owner's business: the field keeps its text.
        QCOMPARE(field.editor()->text(), QStringLiteral("abc"));
    }
};

// Widgets need the QApplication that this macro creates. The moc file is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstTextFields)
#include "tst_text_fields.moc"
