// Every registered route, signed in against the test back office: the page is built in English,
// the language is switched to Arabic and back, and after each switch no text the window shows may
// still be the old language's text of a key whose texts differ between the two; what was typed,
// the scroll position and the step stay as they were.
#include "app/i18n/app_translations.h"
#include "app/routes/app_pages.h"
#include "app/routes/section_routes.h"
#include "app/views/build_error_view.h"
#include "core/data/scoped.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/shell/shell_controller.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/visible_texts.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedLayout>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRepair = 5001; // a repair of the demo shop

// What a root route is opened with.
Json argumentFor(const QString& route)
{
    if (route == QLatin1String("/repairs/print"))
        return kRepair;
    if (route == QLatin1String("/update"))
        return Json{{"min", "9.0.0"}, {"url", "https://dl.tolvaren.test/x.exe"}};
    if (route == QLatin1String("/maintenance"))
        return Json{{"on", true}, {"message", nullptr}};
    return nullptr;
}

// The texts of one language that must be gone after a switch to the other: the old text of every
// key whose texts differ, unless the new language uses that text too.
class StaleTexts {
public:
    StaleTexts(const QString& from, const QString& to)
    {
        const Translation::Tables tables = TextTables::bundled();
        const QHash<QString, QString> english = tables.value(QStringLiteral("en"));
        const auto textIn = [&](const QString& language, const QString& key) {
            return tables.value(language).value(key, english.value(key));
        };
        QSet<QString> current;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const QString before = textIn(from, it.key());
            const QString after = textIn(to, it.key());
            current.insert(after);
            if (before != after) {
                old_.insert(before);
                fresh_.insert(after);
            }
        }
        for (const QString& text : std::as_const(current))
            old_.remove(text);
        for (const QString& text : std::as_const(old_)) {
            if (text.contains(QLatin1Char('@')))
                addPattern_(text);
        }
    }

    bool isStale(const QString& shown) const
    {
        if (old_.contains(shown))
            return true;
        for (const QRegularExpression& p : patterns_)
            if (p.match(shown).hasMatch())
                return true;
        return false;
    }
    // A text only the new language has: the switch has reached the page.
    bool isFresh(const QString& shown) const { return fresh_.contains(shown); }

private:
    // A text with placeholders, as a pattern of its own words with anything in their place.
    void addPattern_(const QString& text)
    {
        static const QRegularExpression placeholder(QStringLiteral("@[A-Za-z_]+"));
        QString pattern;
        int literal = 0;
        int at = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString part = text.mid(at, m.capturedStart() - at);
            literal += int(part.trimmed().size());
            pattern += QRegularExpression::escape(part) + QStringLiteral(".+");
            at = m.capturedEnd();
        }
        const QString tail = text.mid(at);
        literal += int(tail.trimmed().size());
        pattern += QRegularExpression::escape(tail);
        // Too little of its own to tell it from other words.
        if (literal >= 6)
            patterns_ << QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
    }

    QSet<QString> old_;
    QSet<QString> fresh_;
    QList<QRegularExpression> patterns_;
};

// What the user has done on a page: text typed into its fields, how far it is scrolled, which
// step each stack shows. A switch of the language must leave all of it as it was.
// Longer than the pause of any search box after the last key.
constexpr int kSearchPauseMs = 600;

class UserState {
public:
    // `settle` runs after the typing: a search box answers what was typed after a pause, and the
    // page it fills is the one to scroll.
    UserState(QWidget* window, const std::function<void()>& settle)
    {
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            if (!edit->isVisibleTo(window) || !edit->isEnabled() || edit->isReadOnly())
                continue;
            QTest::keyClicks(edit, QStringLiteral("Kestrel 42"));
            edits_.append({edit, edit->text()});
        }
        if (!edits_.isEmpty())
            settle();
        for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
            QScrollBar* bar = area->verticalScrollBar();
            // An area that grows to its text (no bar) is not scrolled by the user.
            if (!area->isVisibleTo(window) || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                || bar->maximum() <= 0)
                continue;
            bar->setValue(bar->maximum() / 2);
            scrolls_.append({area, bar->value()});
        }
        // A QStackedWidget shows its pages through a QStackedLayout too.
        for (QStackedLayout* stack : window->findChildren<QStackedLayout*>())
            if (stack->parentWidget() && stack->parentWidget()->isVisibleTo(window))
                steps_.append({stack, stack->currentIndex()});
    }

    // What is no longer as it was, or no longer there.
    QStringList lost() const
    {
        QStringList out;
        const auto name = [](const QObject* o) {
            return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
        };
        for (const auto& [edit, text] : edits_) {
            if (!edit)
                out << QStringLiteral("a field with typed text was rebuilt");
            else if (edit->text() != text)
                out << QStringLiteral("%1 shows \"%2\", typed \"%3\"").arg(name(edit), edit->text(), text);
        }
        for (const auto& [area, value] : scrolls_) {
            if (!area)
                out << QStringLiteral("a scrolled area was rebuilt");
            else if (area->verticalScrollBar()->value() != value)
                out << QStringLiteral("%1 scrolled to %2, was %3")
                           .arg(name(area))
                           .arg(area->verticalScrollBar()->value())
                           .arg(value);
        }
        for (const auto& [stack, index] : steps_) {
            if (!stack)
                out << QStringLiteral("a stack of steps was rebuilt");
            else if (stack->currentIndex() != index)
                out << QStringLiteral("%1 shows step %2, was %3")
                           .arg(name(stack->parentWidget()))
                           .arg(stack->currentIndex())
                           .arg(index);
        }
        return out;
    }

private:
    template <typename W>
    using Kept = QList<std::pair<QPointer<W>, int>>;

    QList<std::pair<QPointer<QLineEdit>, QString>> edits_;
    Kept<QAbstractScrollArea> scrolls_;
    Kept<QStackedLayout> steps_;
};

void switchTo(const QString& language)
{
    Translation::instance().setLanguage(language);
    QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    // The change arrives as posted events; the shell rebuilds its frames on it.
    QTest::qWait(30);
}

} // namespace

class TstLanguageWalk : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    std::unique_ptr<Navigator> root_;

    // Until every request the page asked, and any it asks on an answer, has been answered and taken
    // in: the state kept across the switch is the loaded page's, not a loading step's.
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            const qsizetype asked = f_.bo().log().size();
            QVERIFY2(f_.bo().settle(10000), "a request was not answered");
            // A pause, not a wait: what a page asks a moment after an answer (its next frame, a
            // timer) has been asked by then, or the page is quiet.
            QTest::qWait(70);
            if (f_.bo().log().size() == asked)
                return;
        }
        QFAIL("the page kept asking");
    }

    // Switches from the current language to `to` and checks what the window shows then.
    void switchAndLook(const QString& where, const QString& to)
    {
        const QString from = Translation::instance().language();
        const QStringList before = page_test::visibleTexts(root_.get());
        const StaleTexts stale(from, to);
        switchTo(to);
        // A page whose words are the service's reads them again in the new language.
        settle();
        QVERIFY2(!root_->findChild<BuildErrorView*>(), qPrintable(where + QStringLiteral(": the page failed")));
        const QStringList shown = page_test::visibleTexts(root_.get());
        QStringList left;
        bool reached = false;
        for (const QString& text : shown) {
            if (stale.isStale(text))
                left << text;
            reached = reached || stale.isFresh(text);
        }
        QVERIFY2(left.isEmpty(),
                 qPrintable(
                     QStringLiteral("%1, %2 to %3: still %4").arg(where, from, to, left.join(QStringLiteral(" | ")))));
        // A page that showed words of the old language shows some of the new one's.
        if (std::any_of(before.cbegin(), before.cend(), [&](const QString& t) { return stale.isStale(t); }))
            QVERIFY2(reached, qPrintable(QStringLiteral("%1, %2 to %3: nothing new among %4")
                                             .arg(where, from, to, shown.join(QStringLiteral(" | ")))));
    }

    void bothWays(const QString& where)
    {
        // In the shell, the open page: the frames around it are built again for the new language.
        auto* content = root_->findChild<QWidget*>(QStringLiteral("shellContent"));
        const UserState state(content ? content : root_.get(), [this] {
            QTest::qWait(kSearchPauseMs);
            settle();
        });
        switchAndLook(where, QStringLiteral("ar"));
        switchAndLook(where, QStringLiteral("en"));
        // What the switch reloads shows its loading step meanwhile; what is kept is what follows.
        settle();
        const QStringList lost = state.lost();
        QVERIFY2(lost.isEmpty(), qPrintable(where + QStringLiteral(": ") + lost.join(QStringLiteral(" | "))));
    }

    void openRoot(const QString& route, int width)
    {
        root_ = std::make_unique<Navigator>(AppPages::table().factory());
        root_->makeRoot();
        root_->resize(width, 800);
        root_->start(route, argumentFor(route));
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        AppTranslations::start();
    }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        switchTo(QStringLiteral("en"));
    }

    void cleanup()
    {
        root_.reset();
        f_.tearDown();
        switchTo(QStringLiteral("en"));
    }

    void rootRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        for (const RouteDef& def : AppPages::routes())
            QTest::newRow(qPrintable(def.name)) << def.name << 1280;
        QTest::newRow("/app, phone frame") << QStringLiteral("/app") << 800;
        QTest::newRow("/login, narrow") << QStringLiteral("/login") << 800;
        QTest::newRow(AppPages::kUnknownRoute) << QString::fromLatin1(AppPages::kUnknownRoute) << 1280;
    }

    void rootRoutes()
    {
        QFETCH(QString, route);
        QFETCH(int, width);
        openRoot(route, width);
        bothWays(route);
    }

    // Every page of the shell's navigator, in the wide frame.
    void sectionRoutes()
    {
        openRoot(QStringLiteral("/app"), 1280);
        auto* shell = Scoped::find<ShellController>();
        QVERIFY(shell);
        for (const QString& name : SectionRoutes::names()) {
            AppNav::section(name);
            settle();
            QVERIFY(AppNav::shell() && AppNav::shell()->currentRoute());
            QCOMPARE(AppNav::shell()->currentRoute()->name, name);
            bothWays(name);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TstLanguageWalk)
#include "tst_language_walk.moc"
