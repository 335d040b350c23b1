/*
 * Draws the template list from the controller's state and starts the add, edit and delete flows.
 * Each change of data or error runs show_(), which picks the waiting view, the empty view or the
 * cards and rebuilds them from scratch. The flows are coroutines that wait for a sheet or a
 * dialog, then ask the controller to reload or delete. The new list comes back through the same
 * subscriptions, so no flow touches the cards itself.
 */
#include "features/settings/repair_form/templates_settings_page.h"

#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/repair_form/answer_stack.h"
#include "features/settings/repair_form/template_form.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletons = 4;
constexpr int kSkeletonHeight = 90;
constexpr int kBodyLines = 4;

// An id that can't be read gives an empty key, so all such templates count as one when show_()
// decides what is new.
QString idKey(const MessageTemplate& tmpl)
{
    const std::optional<JsonId> id = JsonId::of(tmpl.id);
    return id ? id->key() : QString();
}

} // namespace

TemplatesSettingsPage::TemplatesSettingsPage(QWidget* parent) : PageScaffold(TextKey("set.templates"), nullptr, parent)
{
    setObjectName(QStringLiteral("templatesSettingsPage"));
    setSubtitle(TextKey("set.templates_sub"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    // The refresh awaits the load, so it lasts as long as the reading does; the other reloads here
    // are detached.
    setOnRefresh([self = QPointer<TemplatesSettingsPage>(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->controller()->load();
    });

    content_ = new QWidget;
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(kCardGap);
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, content_);
    setBody(stack_);

    TemplatesSettingsController* c = controller_.get();
    dataSub_ = c->data.listen([this](const std::optional<TemplatesList>&) { show_(); });
    errorSub_ = c->error.listen([this](const std::exception_ptr&) { show_(); });
    // Draws the state the controller holds now; with no data yet that is the waiting view.
    show_();
}

TemplatesSettingsPage::~TemplatesSettingsPage()
{
    dataSub_.cancel();
    errorSub_.cancel();
}

void TemplatesSettingsPage::show_()
{
    TemplatesSettingsController* c = controller_.get();
    const std::optional<TemplatesList>& data = c->data.get();
    // The error matters only while there is no data. Once a list has arrived, a failed reload
    // passes this point and the old list is drawn again.
    if (!data) {
        stack_->showWaiting(c->error.get(), [c] { detached(c->load()); });
        return;
    }
    // Made on the first build with data and kept from then on, since only the content below is
    // rebuilt on a reload.
    if (!add_) {
        add_ = new AppButton(TextKey("common.add"), [this] { detached(openForm(std::nullopt)); });
        add_->setObjectName(QStringLiteral("addTemplate"));
        add_->setIcon(AppIcons::plusBold);
        add_->setSmall(true);
        setActions({add_});
    }
    // The card list and the empty view are reset together with the layout, so neither keeps
    // pointing at widgets of the previous build.
    clearLayout(contentLayout_);
    cards_.clear();
    empty_ = nullptr;
    if (data->templates.isEmpty()) {
        empty_ = new EmptyView(TextKey("set.no_templates"), AppIcons::whatsappLogo, TextKey("set.no_templates_text"),
                               TextKey("common.add"), [this] { detached(openForm(std::nullopt)); });
        contentLayout_->addWidget(empty_);
    } else {
        // Gathered apart and stored after the loop: every card is compared with the previous
        // build, and the ids of deleted templates drop out.
        QSet<QString> ids;
        for (int i = 0; i < data->templates.size(); ++i) {
            const MessageTemplate& tmpl = data->templates.at(i);
            QWidget* card = card_(tmpl);
            cards_ << card;
            const QString id = idKey(tmpl);
            ids.insert(id);
            // With a and b on show, a reload that brings a, b and c adds the first two plainly and
            // lets c enter with index 2. On the first load all of them enter.
            contentLayout_->addWidget(shownIds_.contains(id) ? card : Enter::enter(card, i));
        }
        shownIds_ = ids;
    }
    // Takes up the spare height, so that a short list stays at the top.
    contentLayout_->addStretch(1);
    stack_->showContent();
}

QWidget* TemplatesSettingsPage::card_(const MessageTemplate& tmpl)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconLabel(AppIcons::whatsappLogo, 20, AppColors::whatsapp), 0, Qt::AlignVCenter);
    auto* title = new TextLine(tmpl.title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    title->setObjectName(QStringLiteral("templateTitle"));
    head->addWidget(title, 1, Qt::AlignVCenter);
    auto* remove = new GlyphButton(AppIcons::trash, 19, AppColors::danger);
    remove->setObjectName(QStringLiteral("deleteTemplate"));
    // The handler holds its own copy of the template, because the reference points into a list
    // that the next load replaces.
    connect(remove, &QAbstractButton::clicked, this, [this, tmpl] { detached(askDelete(tmpl)); });
    head->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(head);

    auto* box = new TintedBox(AppColors::whatsapp, 0.07, 12);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    auto* text = new TextLine(tmpl.body, AppTextStyles::font(TextRole::bodyMedium), AppColors::ink);
    text->setObjectName(QStringLiteral("templateBody"));
    // A long text is cut to four lines here; tapping the card opens it in full.
    text->setMaxLines(kBodyLines);
    text->setLineHeight(1.5);
    boxLayout->addWidget(text);
    column->addWidget(box);

    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("templateCard"));
    card->setOnTap([this, tmpl] { detached(openForm(tmpl)); });
    return card;
}

// Takes the template by value, as a reload may replace the list while the sheet is open.
QCoro::Task<> TemplatesSettingsPage::openForm(std::optional<MessageTemplate> tmpl)
{
    QPointer<TemplatesSettingsPage> self(this);
    const std::optional<TemplatesList>& data = controller_->data.get();
    // Copied before the wait for the same reason. Without data the form simply offers no chips.
    QList<Placeholder> placeholders = data ? data->placeholders : QList<Placeholder>();
    auto form = showTemplateForm(std::move(tmpl), std::move(placeholders));
    const bool saved = co_await form;
    // A dismissed form changes nothing on the service, so nothing is read again.
    if (saved && self)
        detached(self->controller()->load());
}

QCoro::Task<> TemplatesSettingsPage::askDelete(MessageTemplate tmpl)
{
    QPointer<TemplatesSettingsPage> self(this);
    ConfirmOptions options;
    // The question shows the template's name, so the user sees which one is about to go.
    options.text = UiText(tmpl.title);
    options.danger = true;
    auto asked = confirmDialog(TextKey("set.delete_template"), options);
    const bool confirmed = co_await asked;
    // The page may have been closed while the dialog was open; then the delete is not sent.
    if (confirmed && self)
        detached(self->controller()->remove(std::move(tmpl)));
}

bool TemplatesSettingsPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool TemplatesSettingsPage::errorShown() const
{
    return stack_->errorShown();
}

bool TemplatesSettingsPage::emptyShown() const
{
    return empty_ != nullptr;
}
