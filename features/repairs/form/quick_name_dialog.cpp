/*
 * Builds the one-field dialog that asks for a name and offers it as an awaitable call. The confirm
 * callback trims the text: a blank name puts an error on the field and gives no result, while
 * other text becomes the dialog's result.
 */
#include "features/repairs/form/quick_name_dialog.h"

#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/theme/app_icons.h"

OneFieldDialog* makeQuickNameDialog(const UiText& title, const QString& sub)
{
    OneFieldDialog::Options o;
    o.title = title;
    o.sub = sub;
    o.confirm = TextKey("common.add");
    o.confirmIcon = AppIcons::plusBold;
    o.filledConfirm = true;
    auto* dialog = new OneFieldDialog(o, [](const QString& text, AppTextField& field) -> std::optional<std::any> {
        const QString name = text.trimmed();
        if (name.isEmpty()) {
            field.setErrorText(UiText(TextKey("val.required")));
            return std::nullopt;
        }
        // The result must hold a QString, the type askQuickName asks showAppDialog for.
        return std::any(name);
    });
    AppTextField* field = dialog->field();
    field->setHint(TextKey("repair_form.qa_name"));
    // Holds the typed text to kQuickNameMax, so the callback needs no length check.
    field->setInputFormatters({limitLength(kQuickNameMax)});
    // The message goes with the next edit.
    QObject::connect(field, &AppTextField::changed, field,
                     [field](const QString&) { field->setErrorText(std::nullopt); });
    return dialog;
}

QCoro::Task<std::optional<QString>> askQuickName(UiText title, QString sub)
{
    co_return co_await showAppDialog<QString>(makeQuickNameDialog(title, sub));
}
