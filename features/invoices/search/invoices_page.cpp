/*
 * Builds the invoice search screen and ties its widgets to the controller. Taps and edits go to
 * the controller, and its type, text and busy values come back through listeners kept in subs_, so
 * the widgets follow the state rather than their own clicks. Each builder applies the current
 * value once by hand and then listens for later ones. Activating a result opens that invoice's
 * view.
 */
#include "features/invoices/search/invoices_page.h"

#include "core/utils/detached.h"
#include "features/invoices/invoices_routes.h"
#include "features/invoices/model/invoice_record.h"
#include "features/invoices/search/invoice_kind_tile.h"
#include "features/invoices/search/invoice_row_delegate.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/motion/enter.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

InvoicesPage::InvoicesPage(QWidget* parent) : PageScaffold(TextKey("nav.invoices"), nullptr, parent)
{
    setObjectName(QStringLiteral("invoicesPage"));
    setCanBack(false);
    setMaxWidth(kMaxWidth);
    // The body takes its place before it is filled: moving a filled body would style every
    // widget in it again.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setBody(body);
    column->addWidget(Enter::enter(kindTiles_()));
    column->addSpacing(12);
    column->addWidget(searchBox_());
    column->addSpacing(4);
    column->addWidget(progressBand_());
    column->addSpacing(6);
    // Only the results stretch, so they take all the height the fixed parts above leave.
    column->addWidget(results_(), 1);
}

InvoicesPage::~InvoicesPage() = default;

QWidget* InvoicesPage::kindTiles_()
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    repair_ = new InvoiceKindTile(InvoicesController::kRepair, AppIcons::wrench);
    sale_ = new InvoiceKindTile(InvoicesController::kSale, AppIcons::shoppingCart);
    for (InvoiceKindTile* tile : {repair_, sale_}) {
        row->addWidget(tile, 1);
        // A tap only asks for the kind; the look changes when type does. The kind is captured by
        // value, so the handler does not depend on the loop variable.
        tile->setOnTap([this, kind = tile->kind()] { controller_->setType(kind); });
    }
    // Both tiles are set on each change, so one cannot stay chosen beside the other; setSelected
    // ignores the one already right.
    const auto choose = [this](const QString& type) {
        repair_->setSelected(type == InvoicesController::kRepair);
        sale_->setSelected(type == InvoicesController::kSale);
    };
    choose(controller_->type.get());
    subs_.push_back(controller_->type.listen(choose));
    return host;
}

QWidget* InvoicesPage::searchBox_()
{
    InvoicesController* c = controller_.get();
    search_ = new SearchField(c->text);
    search_->setObjectName(QStringLiteral("invoicesSearch"));
    search_->setHint(TextKey("invoices.search"));
    // The two signals differ in timing: an edit waits for the typing pause, while clearing
    // searches at once.
    connect(search_, &SearchField::changed, this, [c](const QString& text) { c->onTextChanged(text); });
    connect(search_, &SearchField::cleared, this, [c] { c->clear(); });
    // The clear button follows the controller's text, not the signals of the field, so it is also
    // right when the text is changed elsewhere.
    const auto showClear = [this](const QString& text) { search_->setShowClear(!text.isEmpty()); };
    showClear(c->text.get());
    subs_.push_back(c->text.listen(showClear));
    return search_;
}

QWidget* InvoicesPage::progressBand_()
{
    // The band keeps its 3 px while nothing runs, so the results never move.
    auto* band = new QWidget;
    band->setFixedHeight(3);
    auto* layout = new QVBoxLayout(band);
    // The 1 px bottom margin leaves 2 of the band's 3 px to the line.
    layout->setContentsMargins(0, 0, 0, 1);
    progress_ = new ProgressLine;
    layout->addWidget(progress_);
    const auto shown = [this](bool busy) { progress_->setVisible(busy); };
    shown(controller_->busy.get());
    subs_.push_back(controller_->busy.listen(shown));
    return band;
}

QWidget* InvoicesPage::results_()
{
    auto* empty = new EmptyView(TextKey("common.no_results"), AppIcons::fileText);
    // The controller is handed over as the list's row source, so rows, placeholders and failure
    // come from the same state that search writes.
    list_ = new PagedListView(*controller_.get(), new InvoiceRowDelegate, empty, kSkeletonHeight);
    list_->setObjectName(QStringLiteral("invoicesList"));
    list_->setSkeletonCount(kSkeletonCards);
    connect(list_, &PagedListView::rowActivated, this, [this](const Json& row, int, int) { open(row); });
    return list_;
}

InvoiceKindTile* InvoicesPage::tile(const QString& kind) const
{
    // A kind other than sale, even an unknown one, gives the repair tile.
    return kind == InvoicesController::kSale ? sale_ : repair_;
}

void InvoicesPage::open(const Json& row)
{
    const InvoiceRow r = InvoiceRow::from(row);
    // The row supplies only the id; the kind is read from the controller at this moment. The two
    // match because setType empties the rows when the kind changes.
    detached(AppNav::to(QString::fromLatin1(InvoicesRoutes::kView),
                        InvoicesRoutes::viewOf(controller_->type.get(), r.id)));
}
