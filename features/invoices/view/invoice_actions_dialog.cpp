/*
 * Lays out one column with a title, an explanation and one or two choice rows. A tap on a row
 * passes a constant of InvoiceViewController to AppOverlay::close(), so the dialog only reports
 * the choice and whoever awaits it carries it out. The kind is joined into the translation keys,
 * so a new kind needs its own set of texts.
 */
#include "features/invoices/view/invoice_actions_dialog.h"

#include "features/invoices/view/invoice_view_controller.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QVBoxLayout>

InvoiceActionsDialog::InvoiceActionsDialog(const QString& kind, bool voided, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceActions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto* title = new TextLine(TextKey("invoice_actions.title"), AppTextStyles::font(TextRole::heading),
                               AppColors::ink);
    title->setMaxLines(2);
    column->addWidget(title);
    column->addSpacing(6);
    auto* sub = new TextLine(TextKey("invoice_actions.sub"), AppTextStyles::font(TextRole::detail), AppColors::muted);
    sub->setMaxLines(3);
    column->addWidget(sub);
    column->addSpacing(16);

    const QString base = QStringLiteral("invoice_actions.");
    // For a voided invoice the row is not built, and void_ and voidChoice() stay null.
    if (!voided) {
        // With the kind "sale" the title key is "invoice_actions.void_sale" and the subtitle key
        // "invoice_actions.void_sale_sub"; the delete row builds its keys the same way.
        void_ = new ChoiceRow(TextKey(base + QStringLiteral("void_") + kind), false,
                              [this] { AppOverlay::close(this, InvoiceViewController::kVoid); });
        void_->setObjectName(QStringLiteral("voidChoice"));
        void_->setLeading(AppIcons::prohibit, AppColors::primary);
        void_->setSubtitle(TextKey(base + QStringLiteral("void_") + kind + QStringLiteral("_sub")));
        column->addWidget(void_);
        column->addSpacing(8);
    }
    delete_ = new ChoiceRow(TextKey(base + QStringLiteral("delete_") + kind), false,
                            [this] { AppOverlay::close(this, InvoiceViewController::kDelete); });
    delete_->setObjectName(QStringLiteral("deleteChoice"));
    delete_->setLeading(AppIcons::trash, AppColors::danger);
    delete_->setTitleColor(AppColors::danger);
    delete_->setSubtitle(TextKey(base + QStringLiteral("delete_") + kind + QStringLiteral("_sub")));
    column->addWidget(delete_);
}
