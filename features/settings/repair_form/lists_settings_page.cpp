/*
 * Shows one of two lists as chips under a pair of tabs and redraws from the controller's
 * observables. Loads and errors lead to show_(), which picks between the waiting view and the
 * content; a tab change goes straight to showItems_(), which rebuilds the chips. User actions
 * travel the other way: the tabs set the controller's list, and the add field, add button and
 * delete marks start its coroutines. shownList_, shownEmpty_ and shownIds_ remember the last
 * drawing, so that showItems_() can tell a cross-fade from a plain rebuild and new chips from old
 * ones.
 */
#include "features/settings/repair_form/lists_settings_page.h"

#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/repair_form/answer_stack.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kSkeletons = 4;
constexpr int kSkeletonHeight = 76;
constexpr int kGap = 16;
constexpr int kChipGap = 8;
constexpr int kChipRadius = 18;
constexpr int kMarkSize = 16;

QString tabLabel(const QString& list)
{
    return tx(list == ListsSettingsController::kFault ? QStringLiteral("repair_form.fault_type")
                                                      : QStringLiteral("repair_form.extras"));
}

TextKey hintOf(const QString& list)
{
    return TextKey(list == ListsSettingsController::kFault ? "set.add_fault_hint" : "set.add_acc_hint");
}

// An id that JsonId cannot read gives an empty key, so items without a readable id all count as
// the same one in shownIds_.
QString idKey(const ListItem& item)
{
    const std::optional<JsonId> id = JsonId::of(item.id);
    return id ? id->key() : QString();
}

// What the items showed before a change, laid over them and faded out while the new ones fade in.
class FadingPicture : public QWidget {
public:
    FadingPicture(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture_(picture)
    {
        // The picture lies above the live items while it fades, so clicks have to pass through it
        // to reach them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpacity(qreal opacity)
    {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(opacity_);
        p.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
    qreal opacity_ = 1.0;
};

// Cross-fades `host` from what it shows now to what `change` makes it show, linearly over `ms`;
// with decorative motion off, or while it is not on screen, it only changes.
void crossFade(QWidget* host, int ms, const std::function<void()>& change)
{
    // The picture becomes a sibling of `host`, not its child: an effect on `host` applies to its
    // children as well and would fade the picture in along with the new content.
    QWidget* parent = host->parentWidget();
    if (!Motion::on() || !host->isVisible() || !parent || host->size().isEmpty()) {
        change();
        return;
    }
    // Grabbed before `change` runs, as afterwards the old content no longer exists to be painted.
    QPointer<FadingPicture> before = new FadingPicture(host->grab(), parent);
    before->setGeometry(host->geometry());
    before->show();
    before->raise();
    change();
    // A fade still running gives way: its effect goes with the new one.
    QPointer<QGraphicsOpacityEffect> effect = new QGraphicsOpacityEffect(host);
    // Starts at 0 before it is installed, so the new content does not flash at full strength ahead
    // of the first animation step.
    effect->setOpacity(0);
    host->setGraphicsEffect(effect);
    // Owned by the effect: replacing the effect deletes it, and this animation with it.
    auto* anim = new QVariantAnimation(effect);
    anim->setDuration(ms);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::Linear);
    // The two opacities always add up to 1: with 280 ms, at 70 ms the new content stands at 0.25
    // and the picture at 0.75.
    QObject::connect(anim, &QVariantAnimation::valueChanged, host, [effect, before](const QVariant& v) {
        if (effect)
            effect->setOpacity(v.toReal());
        if (before)
            before->setOpacity(1.0 - v.toReal());
    });
    // Tied to the animation's destruction instead of its end, so the picture also goes when a
    // newer fade replaces this one halfway.
    QObject::connect(anim, &QObject::destroyed, parent, [before] { delete before.data(); });
    // The comparison keeps this handler from removing an effect that a later fade has installed.
    QObject::connect(anim, &QVariantAnimation::finished, host, [host, effect] {
        if (effect && host->graphicsEffect() == effect)
            host->setGraphicsEffect(nullptr);
    });
    anim->start();
}

} // namespace

// Builds the widgets first, then listens, and calls show_() last, because show_() and the
// listeners use the tabs, the edit row, the note and the stack.
ListsSettingsPage::ListsSettingsPage(QWidget* parent) : PageScaffold(TextKey("set.lists"), nullptr, parent)
{
    setObjectName(QStringLiteral("listsSettingsPage"));
    setSubtitle(TextKey("set.lists_sub"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    ListsSettingsController* c = controller_.get();

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PillTabs<QString>::Options options;
    options.icon = [](const QString& list) {
        return list == ListsSettingsController::kFault ? AppIcons::tag : AppIcons::plugs;
    };
    // Asked at the time the tabs are built, so it reads the controller afresh; before the first
    // load there is no count, which differs from a count of 0.
    options.count = [c](const QString& list) -> std::optional<double> {
        return c->lists.get() ? std::optional<double>(c->lists.get()->of(list).size()) : std::nullopt;
    };
    // Choosing a tab only sets the controller's list; the hint and the chips follow through the
    // listener on it below, as they would for a change made elsewhere.
    tabs_ = new PillTabs<QString>(
        {ListsSettingsController::kFault, ListsSettingsController::kAccessory}, c->list.get(), &tabLabel,
        [c](const QString& list) { c->list.set(list); }, options);
    tabs_->setObjectName(QStringLiteral("listTabs"));
    column->addWidget(tabs_);

    editRow_ = new QWidget;
    auto* edit = new QHBoxLayout(editRow_);
    edit->setContentsMargins(0, kGap, 0, 0);
    edit->setSpacing(10);
    input_ = new AppTextField(c->input);
    input_->setObjectName(QStringLiteral("listInput"));
    input_->setIcon(AppIcons::plusBold);
    input_->setHint(hintOf(c->list.get()));
    // Submitting the field and pressing the button start the same add(), whose own checks drop a
    // blank name or a second send.
    connect(input_, &AppTextField::submitted, this, [c] { detached(c->add()); });
    edit->addWidget(input_, 1);
    add_ = new AppButton(TextKey("common.add"), [c] { detached(c->add()); });
    add_->setObjectName(QStringLiteral("addItem"));
    edit->addWidget(add_, 0, Qt::AlignBottom);
    column->addWidget(editRow_);

    column->addSpacing(kGap);
    items_ = new QWidget;
    items_->setObjectName(QStringLiteral("listItems"));
    itemsLayout_ = new QVBoxLayout(items_);
    itemsLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(items_);

    adminNote_ = new TextLine(TextKey("set.admin_only"), AppTextStyles::font(TextRole::note), AppColors::muted);
    adminNote_->setObjectName(QStringLiteral("adminOnly"));
    adminNote_->setMaxLines(3);
    column->addSpacing(kGap);
    column->addWidget(adminNote_);
    column->addStretch(1);
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, content_);
    setBody(stack_);

    // Both observables lead to the same method, which reads the two together and so does not
    // depend on which one changed.
    listsSub_ = c->lists.listen([this](const std::optional<StoreLists>&) { show_(); });
    errorSub_ = c->error.listen([this](const std::exception_ptr&) { show_(); });
    listSub_ = c->list.listen([this](const QString& list) {
        tabs_->setSelected(list);
        input_->setHint(hintOf(list));
        showItems_();
    });
    // busy covers deletes and the reload after a change, so the add button shows loading during
    // those as well.
    busySub_ = c->busy.listen([this](const bool& busy) { add_->setLoading(busy); });
    show_();
}

// The listeners capture this page and use its widgets, so they are cancelled before any member is
// destroyed.
ListsSettingsPage::~ListsSettingsPage()
{
    listsSub_.cancel();
    errorSub_.cancel();
    listSub_.cancel();
    busySub_.cancel();
}

// Lists that have loaded once win over an error: a later failed load leaves the content on show,
// and the error view with its retry appears only while there are none.
void ListsSettingsPage::show_()
{
    ListsSettingsController* c = controller_.get();
    const std::optional<StoreLists>& lists = c->lists.get();
    if (!lists) {
        stack_->showWaiting(c->error.get(), [c] { detached(c->load()); });
        return;
    }
    // Rebuilt so that the counts are asked for again; they would otherwise stay at the numbers
    // from before the load.
    tabs_->rebuild();
    editRow_->setVisible(lists->canEdit);
    adminNote_->setVisible(!lists->canEdit);
    stack_->showContent();
    showItems_();
}

// Draws the list on show from scratch, after deciding how the change should look: a cross-fade
// when the tab or the emptiness changed, otherwise a direct rebuild in which only new chips
// animate.
void ListsSettingsPage::showItems_()
{
    const std::optional<StoreLists>& lists = controller_->lists.get();
    // The tab can change before the first load; show_() calls here again once there are lists.
    if (!lists)
        return;
    const QString list = controller_->list.get();
    const QList<ListItem>& items = lists->of(list);
    const bool empty = items.isEmpty();
    // Each rebuild sets exactly one of the two pointers, so both are null only before the first
    // one.
    const bool firstShow = !chipsHost_ && !empty_;
    // Adding a fourth chip to three does not fade, while adding the first to an empty list does,
    // since shownEmpty_ goes from true to false.
    const bool fade = !firstShow && (list != shownList_ || empty != shownEmpty_);
    // Forgetting the ids lets all chips of the other tab enter, even where the two lists use equal
    // ids.
    if (list != shownList_)
        shownIds_.clear();
    // `items` is captured by reference, which holds because both paths below run the lambda before
    // this method returns.
    const auto rebuild = [this, &items, empty, canEdit = lists->canEdit] {
        clearLayout(itemsLayout_);
        // The old widgets are leaving the layout, so the pointers are reset before chips() or
        // emptyShown() could read them.
        chipsHost_ = nullptr;
        empty_ = nullptr;
        if (empty) {
            empty_ = new EmptyView(TextKey("common.empty"), AppIcons::tag);
            itemsLayout_->addWidget(empty_);
            return;
        }
        chipsHost_ = new QWidget;
        chipsHost_->setObjectName(QStringLiteral("listChips"));
        auto* flow = new FlowLayout(kChipGap, kChipGap, chipsHost_);
        // The delay grows with the number of new chips, not with the position in the list: three
        // new ones start at 0, 20 and 40 ms, and a single new one at the end starts at once.
        QList<StaggerItem> entrance;
        QSet<QString> ids;
        for (const ListItem& item : items) {
            QWidget* chip = chip_(item, canEdit);
            flow->addWidget(chip);
            const QString id = idKey(item);
            ids.insert(id);
            // Chips already on show stay as they are; a reload only brings the new ones in.
            if (!shownIds_.contains(id))
                entrance << StaggerItem{chip, kChipStepMs * int(entrance.size()), kChipMs, 0, kChipScaleFrom};
        }
        itemsLayout_->addWidget(chipsHost_);
        shownIds_ = ids;
        if (!entrance.isEmpty())
            StaggerEffect::play(chipsHost_, entrance);
    };
    if (fade)
        crossFade(items_, kFadeMs, rebuild);
    else
        rebuild();
    // Recorded after the drawing, as the choice above compares against the previous one.
    shownList_ = list;
    shownEmpty_ = empty;
}

QWidget* ListsSettingsPage::chip_(const ListItem& item, bool canEdit)
{
    auto* chip = new TintedBox(AppColors::tint, 1.0, kChipRadius, std::pair{AppColors::border, 1.0});
    chip->setObjectName(QStringLiteral("listChip"));
    // Twice the radius, 36 pixels, is the height at which the corners meet and the ends become
    // half circles.
    chip->setMinimumHeight(2 * kChipRadius);
    auto* row = new QHBoxLayout(chip);
    // The delete mark brings its own room, so the margin on its side shrinks from 14 to 8 when
    // there is one.
    row->setContentsMargins(14, 0, canEdit ? 8 : 14, 0);
    row->setSpacing(6);
    auto* name = new TextLine(item.name, AppTextStyles::font(TextRole::message, QFont::DemiBold), AppColors::ink);
    name->setObjectName(QStringLiteral("chipName"));
    row->addWidget(name, 0, Qt::AlignVCenter);
    if (canEdit) {
        auto* remove = new GlyphButton(AppIcons::x, kMarkSize, AppColors::muted);
        remove->setObjectName(QStringLiteral("deleteItem"));
        // The handler keeps its own copy of the item, because a reload replaces the list that the
        // reference points into.
        connect(remove, &QAbstractButton::clicked, this, [this, item] { detached(controller_->remove(item)); });
        row->addWidget(remove, 0, Qt::AlignVCenter);
    }
    return chip;
}

bool ListsSettingsPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool ListsSettingsPage::errorShown() const
{
    return stack_->errorShown();
}

PillTabsBase* ListsSettingsPage::tabs() const
{
    return tabs_;
}

// Empty both before the first load and while the empty view is up, as there is no chip host then.
QList<QWidget*> ListsSettingsPage::chips() const
{
    QList<QWidget*> out;
    if (!chipsHost_)
        return out;
    // Layout items without a widget, such as spacers, are passed over.
    for (int i = 0; i < chipsHost_->layout()->count(); ++i)
        if (QWidget* w = chipsHost_->layout()->itemAt(i)->widget())
            out << w;
    return out;
}

bool ListsSettingsPage::emptyShown() const
{
    return empty_ != nullptr;
}
