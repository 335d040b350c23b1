// The expenses' road on the real window, in English: the section from the sidebar, Add Expense, a
// category and an amount, Save, and the new row in the month's list; then a real drag of the mouse
// across that row from its end towards its start asks whether to delete it, and Delete takes it
// away.

#include "tests/support/display/real_app.h"
#include "ui/theme/app_colors.h"

#include <algorithm>

using namespace display;

namespace {

const QString kTitle = QStringLiteral("Road test flyers");
// The colour of the marketing category in the light mode the road runs in.
const QColor kMarketing = QColor::fromRgba(0xFFE8590C);

} // namespace

class TstRoadExpenses : public QObject {
    Q_OBJECT

    RealApp app_;

    // The height of the list row painted with the marketing colour (the demo shop's present month
    // has none of its own), -1 when there is none. The month card above the rows is left out: its
    // bar and legend take the colour too once such a row is listed.
    int marketingRow(const QRect& list)
    {
        const QImage image = app_.grab();
        const display::Widget card = app_.find(QStringLiteral("monthCard"));
        const int top = card.visible ? std::max(list.top(), card.rect.bottom() + 1) : list.top();
        for (int y = top; y <= list.bottom(); ++y) {
            for (int x = list.left(); x <= list.right(); x += 2) {
                if (distance(image.pixelColor(x, y), kMarketing) <= 12)
                    return y;
            }
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void addAnExpenseThenSwipeItAway()
    {
        QRect entry, list, add, form, chip, title, amount, save;
        // Tall enough for the sidebar to show Expenses above its support card.
        ROAD_CHECK(app_, app_.resize(QSize(1280, 860)));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/expenses")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("expensesList")), &list));
        ROAD_CHECK(app_, waitFor([&] {
                       return shareNear(app_.grab(), list, AppColors::card.color(), AppColors::card.color(), 6) > 0.2
                                  ? QString()
                                  : QStringLiteral("no rows in the month");
                   }));
        ROAD_CHECK(app_, marketingRow(list) < 0 ? QString() : QStringLiteral("a marketing row before the road"));
        app_.shot(QStringLiteral("expenses-en.png"));

        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("addExpense")), &add));
        QVERIFY(app_.click(add.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("expenseForm")), &form));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("category_marketing")), &chip));
        QVERIFY(app_.click(chip.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("expenseTitle")), &title));
        QVERIFY(app_.click(title.center() + QPoint(0, title.height() / 4)));
        QVERIFY(app_.type(kTitle));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("expenseAmount")), &amount));
        QVERIFY(app_.click(amount.center() + QPoint(0, amount.height() / 4)));
        QVERIFY(app_.type(QStringLiteral("275")));
        app_.shot(QStringLiteral("expenses-form-en.png"));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("expenseSave")), &save));
        QVERIFY(app_.click(save.center()));
        ROAD_CHECK(app_, waitFor([&] {
                       if (app_.find(QStringLiteral("expenseForm")).found)
                           return QStringLiteral("the form stays");
                       return app_.find(QStringLiteral("ToastView")).visible ? QString() : QStringLiteral("no toast");
                   }));

        // The new row, with the marketing colour of its icon.
        int rowY = -1;
        ROAD_CHECK(app_, waitFor([&] {
                       rowY = marketingRow(list);
                       return rowY >= 0 ? QString() : QStringLiteral("the new expense is not listed");
                   }));
        app_.shot(QStringLiteral("expenses-added-en.png"));

        // From the row's end towards its start, past the threshold.
        QVERIFY(app_.drag(QPoint(list.right() - 30, rowY), QPoint(list.left() + 60, rowY)));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("ConfirmDialogView")), &form));
        const QStringList texts = app_.texts();
        ROAD_CHECK(app_,
                   texts.contains(QStringLiteral("Delete this expense?")) ? QString() : QStringLiteral("no question"));
        ROAD_CHECK(app_, texts.contains(kTitle) ? QString() : QStringLiteral("the question names no title"));
        app_.shot(QStringLiteral("expenses-delete-en.png"));
        QRect remove;
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Delete")), &remove));
        QVERIFY(app_.click(remove.center()));
        ROAD_CHECK(app_, waitFor([&] {
                       if (app_.find(QStringLiteral("ConfirmDialogView")).found)
                           return QStringLiteral("the question stays");
                       return marketingRow(list) < 0 ? QString() : QStringLiteral("the row is still listed");
                   }));
        app_.shot(QStringLiteral("expenses-deleted-en.png"));
    }
};

QTEST_GUILESS_MAIN(TstRoadExpenses)
#include "tst_road_expenses.moc"
