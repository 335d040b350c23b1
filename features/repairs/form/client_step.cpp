/*
 * Draws the customer page of the repair form from the state held by the RepairFormController. Taps
 * and typing call into the controller; its observables then run the listeners set up in the
 * constructor, and those redraw the page. showMode_ chooses between the typed fields and the
 * search and ends in showResults_, which empties the card list and builds it anew, while
 * showErrors_ puts error messages on the fields. The build methods must run before the first show
 * call, because the show methods use the widgets they create.
 */
#include "features/repairs/form/client_step.h"

#include "core/utils/json_read.h"
#include "features/repairs/form/client_avatar.h"
#include "features/repairs/form/field_error.h"
#include "features/repairs/form/rebuilt.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/form/step_header.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/widgets/warranty_picker.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A client as a card: the badge, the name and the phone (always left to right).
QWidget* clientRow(const Json& client, int avatar, int nameLines, QWidget* trailing)
{
    // The box has no parent yet: both callers hand it straight to card(), and the badge and texts
    // hang on it, so they go where it goes.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new ClientAvatar(JsonRead::str(client, "c_name"), avatar, box));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new TextLine(UiText(JsonRead::str(client, "c_name")),
                              AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink, box);
    // A long name may take two lines on the picked card, which has the 50 pixel badge, and one
    // line in the result list, where the badge is 40.
    name->setMaxLines(nameLines);
    texts->addWidget(name);
    auto* phone = new TextLine(UiText(JsonRead::str(client, "c_phone")), AppTextStyles::font(TextRole::detail),
                               AppColors::muted, box);
    phone->setForceLtr(true);
    // Left to right, but at the start side of the card.
    auto* phoneRow = new QHBoxLayout;
    phoneRow->setContentsMargins(0, 0, 0, 0);
    phoneRow->addWidget(phone);
    phoneRow->addStretch(1);
    texts->addLayout(phoneRow);
    row->addLayout(texts, 1);
    // Null leaves the whole rest of the row to the texts. Otherwise the widget, which both callers
    // create without a parent, becomes a child of the box and is deleted with it.
    if (trailing) {
        trailing->setParent(box);
        row->addWidget(trailing);
    }
    return box;
}

AppCard* card(QWidget* content, QWidget* parent)
{
    auto* c = new AppCard(content, parent);
    c->setPadding(14);
    c->setRadius(AppCard::kSmallRadius);
    return c;
}

} // namespace

ClientStep::ClientStep(RepairFormController& c, QWidget* parent) : QWidget(parent), c_(c)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(stepHeader(TextKey("repair_form.client_title"), TextKey("repair_form.client_sub")));
    // This call and the next two build methods create the chips, boxes, fields and spinner that
    // the listeners and show methods below use without a null check.
    column->addLayout(buildSegments_());
    column->addSpacing(16);
    column->addWidget(buildNewClient_());
    column->addWidget(buildSearch_());

    results_ = new Rebuilt(this);
    column->addSpacing(8);
    column->addWidget(results_);

    // A change of mode or of picked client swaps whole boxes, so these two listeners go through
    // showMode_. The next four concern the list and the spinner alone and go straight to
    // showResults_.
    subs_.push_back(c_.newClient.listen([this](bool) { showMode_(); }));
    subs_.push_back(c_.client.listen([this](const std::optional<Json>&) { showMode_(); }));
    subs_.push_back(c_.clientResults.listen([this](const QList<Json>&) { showResults_(); }));
    subs_.push_back(c_.searching.listen([this](bool) { showResults_(); }));
    subs_.push_back(c_.warrantyHits.listen([this](const QList<Json>&) { showResults_(); }));
    subs_.push_back(c_.warrantyOf.listen([this](const std::optional<int>&) { showResults_(); }));
    subs_.push_back(c_.errors.listen([this](const QMap<QString, QString>&) { showErrors_(); }));
    // Draws what the controller already holds when the step is built: a client picked earlier or a
    // pending error must show without waiting for a change.
    showMode_();
    showErrors_();

    // A new repair starts typing in the search at once.
    if (!c_.isEdit() && !c_.newClient.get() && !c_.client.get())
        QTimer::singleShot(0, search_->editor(), [e = QPointer<QLineEdit>(search_->editor())] {
            // Runs from the event loop, after the constructor has returned; the pointer is null if
            // the editor was deleted in between.
            if (e)
                e->setFocus();
        });
}

QHBoxLayout* ClientStep::buildSegments_()
{
    auto* segments = new QHBoxLayout;
    segments->setSpacing(8);
    existing_ = new ChoiceChip(TextKey("repair_form.existing"), ChoiceChip::Kind::choice, this);
    existing_->setIcon(AppIcons::users);
    new_ = new ChoiceChip(TextKey("repair_form.new_client"), ChoiceChip::Kind::choice, this);
    new_->setObjectName(QStringLiteral("newClient"));
    new_->setIcon(AppIcons::userPlus);
    for (ChoiceChip* s : {existing_, new_}) {
        s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segments->addWidget(s, 1);
    }
    // The tap goes to the controller; showMode_ then sets both chips from newClient, one to the
    // opposite of the other, so they can't both end up selected.
    connect(existing_, &ChoiceChip::tapped, this, [this] { c_.setNewClient(false); });
    connect(new_, &ChoiceChip::tapped, this, [this] { c_.setNewClient(true); });
    return segments;
}

QWidget* ClientStep::buildNewClient_()
{
    newBox_ = new QWidget(this);
    auto* fields = new QVBoxLayout(newBox_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    name_ = new AppTextField(c_.clientName, newBox_);
    name_->setObjectName(QStringLiteral("clientName"));
    name_->setLabel(TextKey("repair_form.client_name"));
    name_->setIcon(AppIcons::user);
    // Typing takes back the error of this field. The key must be the one showErrors_ looks up, and
    // the same holds for client_phone below.
    connect(name_, &AppTextField::changed, this,
            [this](const QString&) { c_.clearError(QStringLiteral("client_name")); });
    fields->addWidget(name_);
    phone_ = new AppTextField(c_.clientPhone, newBox_);
    phone_->setObjectName(QStringLiteral("clientPhone"));
    phone_->setLabel(TextKey("repair_form.client_phone"));
    phone_->setIcon(AppIcons::phone);
    phone_->setKeyboardType(KeyboardType::phone);
    phone_->setLtr(true);
    // The hint is put together once, so the lookups must be there when the step is built. A
    // calling code of "+90" would give "+90 5xx xxx xx xx".
    phone_->setHint(UiText(c_.lookups()->callingCode() + QStringLiteral(" 5xx xxx xx xx")));
    connect(phone_, &AppTextField::changed, this,
            [this](const QString&) { c_.clearError(QStringLiteral("client_phone")); });
    fields->addWidget(phone_);
    address_ = new AppTextField(c_.clientAddress, newBox_);
    address_->setLabel(TextKey("repair_form.client_address"));
    address_->setIcon(AppIcons::mapPin);
    address_->setOptional(true);
    fields->addWidget(address_);
    // Submitting moves the focus from name to phone and from phone to address. The receiving field
    // is the context of each connection, so the connection ends with it.
    connect(name_, &AppTextField::submitted, phone_, [this](const QString&) { phone_->editor()->setFocus(); });
    connect(phone_, &AppTextField::submitted, address_, [this](const QString&) { address_->editor()->setFocus(); });
    return newBox_;
}

QWidget* ClientStep::buildSearch_()
{
    searchBox_ = new QWidget(this);
    auto* searchColumn = new QVBoxLayout(searchBox_);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->setSpacing(8);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    search_ = new SearchField(c_.clientQuery, searchBox_);
    search_->setHint(TextKey("repair_form.client_search"));
    // The step doesn't search by itself: it passes the text on and shows whatever arrives in
    // searching and clientResults.
    connect(search_, &SearchField::changed, this, [this](const QString& t) { c_.onClientQuery(t); });
    searchRow->addWidget(search_, 1);
    spinner_ = new BusySpinner(18, 2, AppColors::primary, searchBox_);
    searchRow->addWidget(spinner_);
    searchColumn->addLayout(searchRow);
    // Lives inside the search box, so it disappears together with the search once a client is
    // picked or the new client fields are shown.
    clientError_ = new FieldError(searchBox_);
    searchColumn->addWidget(clientError_);
    return searchBox_;
}

ClientStep::~ClientStep()
{
    // Lets go of the listeners while the widgets they draw on still exist; the child widgets are
    // deleted later, by the QWidget destructor.
    subs_.clear();
}

void ClientStep::showMode_()
{
    // Three outcomes: a new client shows the typed fields; an existing one not yet picked shows
    // the search; a picked one shows neither box, just the card with its change button.
    const bool isNew = c_.newClient.get();
    existing_->setSelected(!isNew);
    new_->setSelected(isNew);
    newBox_->setVisible(isNew);
    searchBox_->setVisible(!isNew && !c_.client.get());
    // The list depends on the same two values, so it has to be rebuilt after the boxes are
    // switched.
    showResults_();
}

void ClientStep::showErrors_()
{
    const QMap<QString, QString>& e = c_.errors.get();
    // Turns the error key stored for a field into its text. A missing or empty entry gives none.
    auto message = [&](const char* key) -> std::optional<UiText> {
        const QString k = e.value(QString::fromLatin1(key));
        if (k.isEmpty())
            return std::nullopt;
        return UiText(TextKey(k));
    };
    name_->setErrorText(message("client_name"));
    phone_->setErrorText(message("client_phone"));
    // FieldError takes the bare key and makes the text from it itself, unlike the two fields
    // above, which get a ready UiText.
    const QString client = e.value(QStringLiteral("client"));
    clientError_->setMessage(client.isEmpty() ? std::nullopt : std::optional<QString>(client));
}

void ClientStep::showResults_()
{
    results_->clear();
    // Set before the early returns, so the spinner follows searching whichever branch is taken.
    spinner_->setVisible(c_.searching.get());
    if (c_.newClient.get())
        return;
    QVBoxLayout* rows = results_->rows();
    if (const std::optional<Json>& picked = c_.client.get()) {
        auto* change = new TextButton(TextKey("repair_form.change"), AppColors::primary);
        // Clearing the client comes back through its listener to showMode_, which shows the search
        // box again and puts the results in place of this card.
        connect(change, &QAbstractButton::clicked, this, [this] { c_.client.set(std::nullopt); });
        rows->addWidget(card(clientRow(*picked, 50, 2, change), results_));
        const QList<Json>& hits = c_.warrantyHits.get();
        if (!hits.isEmpty()) {
            QList<WarrantyHit> list;
            for (const Json& h : hits)
                list.append(WarrantyHit::from(h));
            auto* box = new WarrantyHits(list, c_.warrantyOf.get(), results_);
            // The choice goes to the controller, and the warrantyOf listener then rebuilds this
            // box with the new id. An empty id leaves no repair marked.
            connect(box, &WarrantyHits::pickedChanged, this, [this](std::optional<int> id) { c_.warrantyOf.set(id); });
            rows->addSpacing(4);
            rows->addWidget(box);
        }
        // With a client picked, neither the search results nor the add card is drawn.
        return;
    }
    const QList<Json>& found = c_.clientResults.get();
    for (const Json& client : found) {
        auto* arrow = new IconLabel(AppIcons::caretRight, 18, AppColors::primary);
        AppCard* row = card(clientRow(client, 40, 1, arrow), results_);
        // The client is captured by value: the tap comes long after this loop, when its reference
        // no longer stands for anything.
        row->setOnTap([this, client] { c_.pickClient(client); });
        rows->addWidget(row);
    }
    // The add card needs a query with something besides spaces and a search that has finished, as
    // the wording depends on whether anything was found. "  Ann " with no results offers
    // no_client_add with "Ann" as q; with results it offers add_as_new; "   " gives no card.
    const QString q = c_.clientQuery.get().trimmed();
    if (!q.isEmpty() && !c_.searching.get()) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new IconLabel(AppIcons::userPlus, 22, AppColors::primary, content));
        const TextKey text(found.isEmpty() ? "repair_form.no_client_add" : "repair_form.add_as_new",
                           {{QStringLiteral("q"), q}});
        auto* label =
            new TextLine(text, AppTextStyles::font(TextRole::message, QFont::DemiBold), AppColors::primary, content);
        label->setMaxLines(2);
        line->addWidget(label, 1);
        AppCard* add = card(content, results_);
        add->setColor(AppColors::tint);
        add->setOnTap([this] { c_.startNewClient(); });
        add->setObjectName(QStringLiteral("addNewClient"));
        rows->addWidget(add);
    }
}
