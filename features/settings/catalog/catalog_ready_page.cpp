/*
 * Builds its widgets once and then only follows the controller. `loaded` leads to `rebuild_`,
 * which makes new chips and brand cards from the state; `changed` leads to `refresh_`, which sets
 * visibility, selection, pictures and buttons on the widgets already there. User input goes the
 * other way, through `edit` or a request, and comes back as one of those signals. The chip and
 * card lists must match what stands in the layouts, because `refresh_` walks them. Pictures are
 * kept by address, apart from the chips, and so outlive a rebuild.
 */
#include "features/settings/catalog/catalog_ready_page.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/settings/catalog/chip_line.h"
#include "features/settings/catalog/have_tag.h"
#include "features/settings/catalog/ready_brand_card.h"
#include "features/settings/catalog/ready_step.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/nav/back_interceptor.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kChipGap = 8;
constexpr int kLineHeight = 42;

// The bar under the page while something is picked: the card colour, a line on top.
class BottomBar : public QWidget {
public:
    BottomBar() { setObjectName(QStringLiteral("readyBottomBar")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppColors::card.color());
        // Drawn after the fill, which would otherwise cover it.
        p.fillRect(QRect(0, 0, width(), 1), AppColors::border.color());
    }
};

QWidget* deviceHeading(const ReadyDevice& device)
{
    auto* heading = new QWidget;
    heading->setObjectName(QStringLiteral("readyDevice"));
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(2, 6, 2, 2);
    row->setSpacing(8);
    row->addWidget(new IconLabel(AppIcons::deviceMobile, 18, AppColors::primary));
    auto* name = new TextLine(device.name, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    name->setObjectName(QStringLiteral("readyDeviceName"));
    row->addWidget(name, 0);
    if (device.have)
        row->addWidget(new HaveTag);
    // The name has no stretch of its own and this takes the spare width, so the tag stands right
    // beside the name instead of at the far edge.
    row->addStretch(1);
    return heading;
}

AppCard* stepCard(QWidget* content)
{
    auto* card = new AppCard(content);
    card->setPadding(16);
    return card;
}

} // namespace

CatalogReadyPage::CatalogReadyPage(QWidget* parent) : PageScaffold(TextKey("catalog_ready.title"), nullptr, parent)
{
    setObjectName(QStringLiteral("catalogReadyPage"));
    setSubtitle(TextKey("catalog_ready.subtitle"));
    setScroll(true);
    setMaxWidth(kMaxWidth);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    skeleton_ = new SkeletonList(6, 64);
    column->addWidget(skeleton_);
    errorHost_ = new QWidget;
    // Gives the host its layout now: `refresh_` counts, fills and clears `errorHost_->layout()`
    // without testing it for null.
    new QVBoxLayout(errorHost_);
    column->addWidget(errorHost_);
    steps_ = new QWidget;
    auto* steps = new QVBoxLayout(steps_);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(14);
    steps->addWidget(buildStep1_());
    steps->addWidget(buildStep2_());
    steps->addSpacing(20);
    column->addWidget(steps_);
    column->addStretch(1);
    setBody(body);
    setBottom(buildBottomBar_());

    CatalogReadyController& c = *controller_.get();
    // Connected only after the steps and the bar are built, because both slots use those widgets
    // without null tests.
    connect(&c, &CatalogReadyController::changed, this, &CatalogReadyPage::refresh_);
    connect(&c, &CatalogReadyController::loaded, this, &CatalogReadyPage::rebuild_);
    connect(&c, &CatalogReadyController::importedSome, this, &CatalogReadyPage::imported);
    // The back button and the back key hand the catalogue page what happened here.
    BackInterceptor::install(this, [this] {
        Navigator* nav = Navigator::of(this);
        // Without a navigator this returns false. Otherwise the pop carries `hasImported` as it
        // stands at that moment, not as it was when the page opened.
        return nav && nav->pop(controller_->hasImported());
    });
    onLanguageChange(this, [this] {
        for (ReadyBrandCard* card : std::as_const(cards_))
            card->refresh();
        refresh_();
    });
    // Brings the widgets in line with the state before any signal has come. `loading` starts as
    // true and no types are known, so the placeholders show first.
    refresh_();
}

CatalogReadyPage::~CatalogReadyPage()
{
    subs_.clear();
}

QWidget* CatalogReadyPage::buildStep1_()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new ReadyStep(1, TextKey("catalog_ready.step1"), TextKey("catalog_ready.step1_hint")));
    typesHost_ = new QWidget;
    typesHost_->setObjectName(QStringLiteral("readyTypes"));
    new FlowLayout(kChipGap, kChipGap, typesHost_);
    column->addWidget(typesHost_);
    // Gets no handler here; `refresh_` gives or takes it as the selection changes.
    saveTypes_ = new AppButton(TextKey("catalog_ready.save_types"));
    saveTypes_->setObjectName(QStringLiteral("readySaveTypes"));
    saveTypes_->setKind(BtnKind::primary);
    saveTypes_->setSmall(true);
    saveTypes_->setIcon(AppIcons::checkBold);
    column->addWidget(saveTypes_, 0, Qt::AlignLeading);
    return stepCard(content);
}

QWidget* CatalogReadyPage::buildStep2_()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ReadyStep(2, TextKey("catalog_ready.step2"), TextKey("catalog_ready.step2_hint")));
    line_ = new ChipLine(kLineHeight, kChipGap);
    line_->setObjectName(QStringLiteral("readyLine"));
    column->addWidget(line_);
    search_ = new SearchField(searchText_);
    search_->setObjectName(QStringLiteral("readySearch"));
    search_->setHint(TextKey("catalog_ready.search"));
    // Typing sends no request and rebuilds no card: `edit` stores the query, `changed` follows,
    // and `refresh_` has each existing card refresh itself against the new state.
    connect(search_, &SearchField::changed, this, [this](const QString& text) {
        search_->setShowClear(!text.isEmpty());
        controller_->edit([text](ReadyState& s) { s.setQuery(text); });
    });
    connect(search_, &SearchField::cleared, this, [this] {
        // Empties the text the field was built on as well as the query in the state, so the two
        // agree.
        searchText_.set(QString());
        search_->setShowClear(false);
        controller_->edit([](ReadyState& s) { s.setQuery(QString()); });
    });
    column->addWidget(search_);
    treeSkeleton_ = new SkeletonList(4, 56);
    column->addWidget(treeSkeleton_);
    treeEmpty_ = new EmptyView(TextKey("catalog_ready.empty_type"), AppIcons::package);
    column->addWidget(treeEmpty_);
    treeHost_ = new QWidget;
    tree_ = new QVBoxLayout(treeHost_);
    tree_->setContentsMargins(0, 0, 0, 0);
    tree_->setSpacing(8);
    column->addWidget(treeHost_);
    return stepCard(content);
}

QWidget* CatalogReadyPage::buildBottomBar_()
{
    bar_ = new BottomBar;
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    picked_ = new TextLine(QString(), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    picked_->setObjectName(QStringLiteral("readyPickedCount"));
    row->addWidget(picked_, 1);
    // Needs no guard of its own: `importPicks` returns at once while an import runs or when
    // nothing is picked.
    import_ = new AppButton(TextKey("catalog_ready.import_btn"), [this] { detached(controller_->importPicks()); });
    import_->setObjectName(QStringLiteral("readyImport"));
    import_->setKind(BtnKind::primary);
    import_->setIcon(AppIcons::downloadSimple);
    row->addWidget(import_);
    // Hidden until `refresh_` counts at least one pick.
    bar_->hide();
    return bar_;
}

int CatalogReadyPage::shownState() const
{
    // isVisibleTo asks whether the widget would show if the page did, so the result also holds for
    // a page not yet on screen.
    if (steps_->isVisibleTo(this))
        return 2;
    return errorHost_->isVisibleTo(this) ? 1 : 0;
}

int CatalogReadyPage::treeState() const
{
    // Hidden parents count too: while the two steps are hidden as a whole this gives 0, whatever
    // the tree holds.
    if (treeHost_->isVisibleTo(this))
        return 2;
    return treeEmpty_->isVisibleTo(this) ? 1 : 0;
}

void CatalogReadyPage::picture_(const ReadyType& type)
{
    if (type.icon.isEmpty() || pictures_.contains(type.icon))
        return;
    // The null image marks the address as asked for. A type has a chip in both steps and chips are
    // remade on each rebuild, yet one request is made per address. It goes in before the load, so
    // it can't overwrite a picture that has arrived. An address whose picture fails keeps the null
    // image and isn't asked for again by this page.
    pictures_.insert(type.icon, QImage());
    QPointer<CatalogReadyPage> self(this);
    // The address is copied into the callback, because `type` refers to a record of the state that
    // a later answer may replace.
    NetworkImage::instance().load(QUrl(type.icon), this, [self, url = type.icon](const QImage& image) {
        if (!self || image.isNull())
            return;
        self->pictures_.insert(url, image);
        // Goes through `refresh_` rather than to one chip, so every chip with this address gets
        // the picture, including those made since the request.
        self->refresh_();
    });
}

ChoiceChip* CatalogReadyPage::typeChip_(const ReadyType& type, bool line)
{
    auto* chip = new ChoiceChip(type.label, ChoiceChip::Kind::choice);
    chip->setObjectName(line ? QStringLiteral("readyLineChip") : QStringLiteral("readyTypeChip"));
    // `refresh_` finds a chip's type and picture through these two properties, so their names must
    // match the ones read there.
    chip->setProperty("key", type.key);
    chip->setProperty("icon", type.icon);
    // Without a picture, or until it has come: the toolbox in the primary colour.
    chip->setIcon(AppIcons::toolbox);
    ChoiceChip::Colors colors;
    colors.idleIcon = AppColors::primary;
    if (line) {
        // On the primary fill the toolbox would vanish in its own colour.
        colors.icon = AppColors::white;
    } else {
        colors.fill = AppColors::tint;
        colors.text = AppColors::ink;
        colors.icon = AppColors::primary;
    }
    chip->setColors(colors);
    picture_(type);
    // A copy for the handlers, which run long after the `type` reference may have gone.
    const QString key = type.key;
    // A chip of step 2 asks the service for that type's tree. A chip of step 1 only toggles the
    // type in the local state; nothing is sent until the save button is pressed.
    if (line)
        connect(chip, &ChoiceChip::tapped, this, [this, key] { detached(controller_->load(key)); });
    else
        connect(chip, &ChoiceChip::tapped, this,
                [this, key] { controller_->edit([key](ReadyState& s) { s.toggleType(key); }); });
    return chip;
}

void CatalogReadyPage::rebuild_()
{
    const ReadyState& s = controller_->state();
    clearLayout(typesHost_->layout());
    // Emptied together with the layout, so `refresh_` can't reach chips of the former answer.
    typeChips_.clear();
    for (const ReadyType& type : s.types) {
        ChoiceChip* chip = typeChip_(type, false);
        typesHost_->layout()->addWidget(chip);
        typeChips_.append(chip);
    }
    line_->clear();
    lineChips_.clear();
    for (const ReadyType& type : s.chipOrder()) {
        ChoiceChip* chip = typeChip_(type, true);
        line_->add(chip);
        lineChips_.append(chip);
    }
    clearLayout(tree_);
    cards_.clear();
    for (const ReadyDevice& device : s.tree) {
        tree_->addWidget(deviceHeading(device));
        for (const ReadyBrand& brand : device.brands) {
            auto* card = new ReadyBrandCard(controller_.get(), brand);
            tree_->addWidget(card);
            // One flat list across all devices; headings aren't kept, since nothing in them
            // changes until the next rebuild.
            cards_.append(card);
        }
    }
    // New chips have no selection or picture yet; this sets both. During `loaded` the controller
    // is still loading, so the tree's placeholders stay up until the `changed` that follows.
    refresh_();
}

void CatalogReadyPage::refresh_()
{
    const CatalogReadyController& c = *controller_.get();
    const ReadyState& s = c.state();
    const bool noTypes = s.types.isEmpty();
    const bool loading = c.loading.get();
    // Full-page placeholders are for the first load only. Once types are known, a load of another
    // type leaves both steps in place and covers just the tree.
    skeleton_->setVisible(loading && noTypes);
    // The error view likewise needs an empty type list. Loading without types gives the
    // placeholders, a failure without types the error view, and everything else the two steps.
    const bool failed = !loading && noTypes && c.error.get().has_value();
    // The count keeps one error view across repeated refreshes. A retry sets `loading`, which ends
    // `failed` and clears the host, so the next failure gets a view with its own error.
    if (failed && errorHost_->layout()->count() == 0) {
        // The retry reads `current` when pressed, not when the view was made.
        auto* error =
            new ErrorView(*c.error.get(), [this] { detached(controller_->load(controller_->state().current)); });
        static_cast<QVBoxLayout*>(errorHost_->layout())->addWidget(error);
    } else if (!failed) {
        clearLayout(errorHost_->layout());
    }
    errorHost_->setVisible(failed);
    steps_->setVisible(!(loading && noTypes) && !failed);

    for (ChoiceChip* chip : std::as_const(typeChips_)) {
        // Several chips may be selected here, but the line below marks only the one whose key
        // equals `current`, so a tap alone doesn't move the mark.
        chip->setSelected(s.selected.contains(chip->property("key").toString()));
        const QImage picture = pictures_.value(chip->property("icon").toString());
        // An address not asked for, still on its way or failed gives a null image, and the chip
        // keeps its toolbox icon.
        if (!picture.isNull())
            chip->setPicture(picture, kTypePicture);
    }
    for (ChoiceChip* chip : std::as_const(lineChips_)) {
        chip->setSelected(chip->property("key").toString() == s.current);
        const QImage picture = pictures_.value(chip->property("icon").toString());
        if (!picture.isNull())
            chip->setPicture(picture, kLinePicture);
    }
    saveTypes_->setLoading(c.savingTypes.get());
    if (s.canSaveTypes())
        saveTypes_->setOnPressed([this] { detached(controller_->saveTypes()); });
    else
        saveTypes_->setOnPressed({});

    // Exactly one of these three is set visible: placeholders while loading, else the empty view
    // or the tree.
    treeSkeleton_->setVisible(loading);
    treeEmpty_->setVisible(!loading && s.tree.isEmpty());
    treeHost_->setVisible(!loading && !s.tree.isEmpty());
    for (ReadyBrandCard* card : std::as_const(cards_))
        card->refresh();

    const int picked = s.pickedCount();
    bar_->setVisible(picked >= 1);
    picked_->setText(TextKey("catalog_ready.picked", {{QStringLiteral("n"), QString::number(picked)}}));
    import_->setLoading(c.importing.get());
}
