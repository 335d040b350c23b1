// Scenes of the chips in each look, the progress line and the filter count badge.

#include "tests/ui/kit/gallery/gallery_registry.h"

#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/views/filter_badge.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QHBoxLayout>

namespace {

// Wraps the label as finished text, not as a key, so these chips read the same in each variant. An
// omitted icon is a null TvIcon, and setIcon is then not called at all.
ChoiceChip* chip(const char* label, ChoiceChip::Kind kind, bool selected, TvIcon icon = {})
{
    auto* c = new ChoiceChip(UiText(QString::fromUtf8(label)), kind);
    if (!icon.isNull())
        c->setIcon(icon);
    c->setSelected(selected);
    return c;
}

// Adding a chip to the layout makes it a child of the holder, so the chips are deleted together
// with the page.
QWidget* flow(const QList<ChoiceChip*>& chips)
{
    auto* w = new QWidget;
    auto* f = new FlowLayout(8, 8, w);
    f->setContentsMargins(0, 0, 0, 0);
    for (ChoiceChip* c : chips)
        f->addWidget(c);
    return w;
}

} // namespace

TV_GALLERY_SCENE(choice_chip, 720, 330)
{
    using K = ChoiceChip::Kind;
    auto* page = new GalleryPage;
    page->add(flow({chip("Newest", K::choice, true), chip("Oldest", K::choice, false),
                    chip("Existing client", K::choice, true, AppIcons::users),
                    chip("New client", K::choice, false, AppIcons::userPlus), chip("Add brand", K::add, false)}));
    page->add(
        flow({chip("Charger", K::filter, true), chip("Case", K::filter, false),
              chip("SIM tray", K::filter, true, AppIcons::users), chip("Stylus", K::filter, false, AppIcons::users)}));
    QList<ChoiceChip*> statuses;
    // One code drives the text key, the icon and the colours: "ready" gives the key
    // "status.ready". Only "progress" is selected, so the selected look stands between two
    // unselected ones.
    for (const char* code : {"pending", "progress", "ready"}) {
        const QString status = QString::fromLatin1(code);
        auto* c = new ChoiceChip(TextKey(QStringLiteral("status.") + status));
        c->setIcon(AppIcons::status(status));
        c->setColors(ChoiceChip::Colors::filled(AppColors::status(status)));
        c->setSelected(status == QLatin1String("progress"));
        statuses << c;
    }
    // Fill, border and icon share one colour, the fill at an opacity of 0.18, while the text stays
    // in ink. The two chips made with it, selected and unselected, join the row of status chips.
    ChoiceChip::Colors grade;
    grade.fill = grade.border = grade.icon = AppColors::success;
    grade.fillOpacity = 0.18;
    grade.text = AppColors::ink;
    for (bool selected : {true, false}) {
        auto* c = chip("Excellent", K::filter, selected);
        c->setColors(grade);
        statuses << c;
    }
    page->add(flow(statuses));
    // Selected and disabled at once, next to an enabled chip for comparison.
    auto* disabled = chip("Commission", K::choice, true);
    disabled->setEnabled(false);
    page->add(flow({disabled, chip("Target", K::choice, false)}));
    page->addStretch();
    return page;
}

TV_GALLERY_SCENE(progress_badge, 560, 150)
{
    auto* page = new GalleryPage;
    page->add(new ProgressLine);
    auto* button = new QWidget;
    // The holder is 6 px larger than the button, which sits at (3, 3), so 3 px stay free on each
    // side. A button of 40 would get a holder of 46.
    button->setFixedSize(CircleBtn::kHeaderSize + 6, CircleBtn::kHeaderSize + 6);
    auto* filter = new CircleBtn(
        AppIcons::funnel, [] {}, button);
    filter->move(3, 3);
    // Created after the button under the same parent, so it is stacked above it; the other way
    // round the button would cover the badge.
    auto* badge = new FilterBadge(button);
    badge->setCount(3);
    // Made without a parent: addLayout hands it to the page, and the holder becomes a child of the
    // page then.
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    page->addLayout(row);
    page->addStretch();
    return page;
}
