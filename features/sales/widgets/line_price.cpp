/*
 * Edits the unit price of a cart line in a one-field dialog, and makes the currency label shown in
 * that field. editLinePrice has makeLinePriceDialog build the dialog, waits for its answer and
 * writes the price back through setPrice. The index counts only until the dialog opens; after the
 * wait the line is known by its key.
 */
#include "features/sales/widgets/line_price.h"

#include "core/session/session_service.h"
#include "core/utils/json_read.h"
#include "features/sales/model/pos_controller.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QPointer>

QWidget* makeCurrencySuffix()
{
    const SessionService* s = SessionService::I();
    auto* suffix = new TextLine(UiText(s ? s->currency() : QString()), AppTextStyles::font(TextRole::note, QFont::Bold),
                                AppColors::muted);
    suffix->setForceLtr(true);
    // These margins use 12 of the 14 px added to the text's width below, which leaves 2 to spare.
    suffix->setContentsMargins(4, 0, 8, 0);
    // The code is never cut short: the field gives up room to it.
    suffix->setFixedWidth(QFontMetrics(suffix->textFont()).horizontalAdvance(suffix->text()) + 14);
    return suffix;
}

OneFieldDialog* makeLinePriceDialog(const PosController& controller, int index)
{
    if (index < 0 || index >= controller.cart.size())
        return nullptr;
    const Json& line = controller.cart[index];
    OneFieldDialog::Options o;
    o.title = UiText(JsonRead::str(line, "name"));
    o.start = moneyInput(JsonRead::dbl(line, "price"));
    o.confirm = TextKey("common.save");
    o.confirmIcon = AppIcons::checkBold;
    o.filledConfirm = true;
    // The std::any must hold a double, the type editLinePrice asks showAppDialog for.
    auto* dialog = new OneFieldDialog(
        o, [](const QString& text, AppTextField&) -> std::optional<std::any> { return std::any(parseMoney(text)); });
    AppTextField* field = dialog->field();
    field->setLabel(TextKey("parts.price"));
    field->setLtr(true);
    field->setKeyboardType(KeyboardType::decimal);
    field->setInputFormatters(moneyFormatters());
    field->setSuffix(makeCurrencySuffix());
    return dialog;
}

QCoro::Task<> editLinePrice(PosController* controller, int index)
{
    QPointer<PosController> c(controller);
    OneFieldDialog* dialog = c ? makeLinePriceDialog(*c, index) : nullptr;
    // Past this test the index is inside the cart, so reading its key is in range.
    if (!dialog)
        co_return;
    // The line is found again by its key: the cart may change while the dialog is open.
    const QString key = JsonRead::str(c->cart[index], "key");
    const std::optional<double> price = co_await showAppDialog<double>(dialog);
    // The test is for a missing answer, not for zero: a price of 0 is set like any other.
    if (!c || !price)
        co_return;
    // A line that moved from 2 to 1 is still found; one removed meanwhile matches nothing and no
    // price is set.
    for (int i = 0; i < c->cart.size(); ++i) {
        if (JsonRead::str(c->cart[i], "key") == key) {
            c->setPrice(i, *price);
            break;
        }
    }
}
