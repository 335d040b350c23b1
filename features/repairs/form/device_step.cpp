/*
 * Shows the device kinds as a grid of painted tiles and, beneath it, the brands and models that
 * belong to the choice so far. The grid is filled at construction, and a change of device just
 * moves the mark with markChosen_; the part below is emptied and rebuilt by showBrands_ whenever a
 * device, brand, model, list, loading flag or error changes. Taps start work in the
 * RepairFormController, and its observables bring the outcome back to these methods. Object names
 * tie the parts together: deviceTiles, brandChips and modelChips find their widgets by the names
 * given when they are created.
 */
#include "features/repairs/form/device_step.h"

#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/form/chip_choice.h"
#include "features/repairs/form/field_error.h"
#include "features/repairs/form/rebuilt.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/form/step_header.h"
#include "features/repairs/model/repair_lookups.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/kit/paint/data_text.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kTileRadius = 18;

// A device kind: its picture (or the generic device icon) over its name.
class DeviceTile : public Pressable {
public:
    // With add set, the tile stands for the quick add: it takes a fixed label instead of d_name,
    // loads no picture and gets its id from an empty object, so that id must not be compared with
    // a real one.
    DeviceTile(const Json& device, bool chosen, bool add, QWidget* parent)
        : Pressable(nullptr, parent), chosen_(chosen), add_(add)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setHaptic(true);
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Lets a layout ask for the height that goes with a width. Without it heightForWidth below
        // would go unused by Qt's layouts.
        p.setHeightForWidth(true);
        setSizePolicy(p);
        id_ = int(JsonRead::intv(device, "d_id"));
        name_ = add ? UiText(TextKey("repair_form.qa_device_short")) : UiText(JsonRead::str(device, "d_name"));
        setAccessibleName(name_.text());
        const QString url = JsonRead::str(device, "icon_url");
        // picture_ stays null until the load calls back, and paintEvent draws the generic icon
        // meanwhile. A device without a URL keeps that icon.
        if (!add && !url.isEmpty())
            NetworkImage::instance().load(QUrl(url), this, [this](const QImage& image) {
                picture_ = image;
                update();
            });
    }
    bool chosen() const { return chosen_; }
    void setChosen(bool chosen)
    {
        chosen_ = chosen;
        update();
    }
    int id() const { return id_; }
    QString name() const { return name_.text(); }

    bool hasHeightForWidth() const override { return true; }
    // The aspect is width over height, so the height is the width divided by it: 110 / 0.95 =
    // 115.8, rounded to 116.
    int heightForWidth(int w) const override { return int(std::lround(w / DeviceStep::kTileAspect)); }
    QSize sizeHint() const override { return QSize(110, heightForWidth(110)); }

protected:
    void changeEvent(QEvent* e) override
    {
        // The name is read from name_ at each paint, so a repaint is enough to bring in the new
        // language.
        if (e->type() == QEvent::LanguageChange)
            update();
        Pressable::changeEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel is kept free on each side for the border and the glow. A tile of 110 by 116
        // gets a box of 108 by 114.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = chosen_ ? AppColors::primary.color() : add_ ? AppColors::tint.color() : AppColors::card.color();
        // Hover and keyboard focus share one fill, and a chosen tile keeps its own colour under
        // both.
        if (!chosen_ && (underMouse() || hasFocus()))
            fill = AppColors::surface.color();
        if (chosen_) {
            QColor glow = AppColors::primary.color();
            glow.setAlphaF(0.25);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            // Painted before the fill, which then covers all but a thin rim at the sides and the
            // bottom.
            p.drawRoundedRect(box.adjusted(-1, 0, 1, 2), kTileRadius, kTileRadius);
        }
        p.setPen(chosen_ ? Qt::NoPen : QPen(add_ ? AppColors::primary.color() : AppColors::border.color(), 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, kTileRadius, kTileRadius);

        // The icon takes 40% of the shorter side and grows by 12% when chosen: for a box of 108 by
        // 114 that is 43.2, or 48.4 when chosen. Its centre sits at 38% of the height, which
        // leaves the lower part to the name.
        const double iconSide = std::min(box.width(), box.height()) * (chosen_ ? 0.40 * 1.12 : 0.40);
        const QRectF iconBox(box.center().x() - iconSide / 2, box.top() + box.height() * 0.38 - iconSide / 2, iconSide,
                             iconSide);
        const QColor accent = chosen_ ? AppColors::lime.color() : AppColors::primary.color();
        if (!picture_.isNull()) {
            // Works on a copy, so picture_ keeps its own colours for the time the tile is no
            // longer chosen. The format needs an alpha channel for the tint below.
            QImage tinted = picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (chosen_) {
                QPainter t(&tinted);
                // SourceIn keeps the picture's transparency and replaces its colours, which turns
                // it into a silhouette in the accent colour.
                t.setCompositionMode(QPainter::CompositionMode_SourceIn);
                t.fillRect(tinted.rect(), accent);
            }
            // Scaled to device pixels before drawing, so the picture stays sharp on dense screens:
            // a 43.2 box rounds to 43 and becomes 86 pixels at a ratio of 2.
            p.drawImage(iconBox, tinted.scaled(iconBox.size().toSize() * devicePixelRatioF(), Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation));
        } else {
            (add_ ? AppIcons::plusBold : AppIcons::deviceMobile)
                .paint(p, iconBox, int(iconSide), accent, layoutDirection());
        }
        QFont f = AppTextStyles::font(TextRole::detail, QFont::Bold);
        p.setFont(f);
        p.setPen(chosen_ ? AppColors::white.color() : add_ ? AppColors::primary.color() : AppColors::ink.color());
        const QRectF textBox(box.left() + 6, box.top() + box.height() * 0.62, box.width() - 12, box.height() * 0.34);
        const QString name = name_.text();
        // The direction is taken once from the whole name and given to both lines. Judged
        // separately, a second line in another script could run the other way.
        const Qt::LayoutDirection own = textDirection(name, layoutDirection());
        const qreal lineH = QFontMetricsF(f).height();
        QRectF lineBox(textBox.left(), textBox.top(), textBox.width(), lineH);
        // The name gets at most two lines, each centred and one font height below the last.
        for (const QString& line : wrapTextLines(name, f, int(textBox.width()), 2)) {
            paintDataText(p, lineBox, line, layoutDirection(), Qt::AlignHCenter | Qt::AlignTop, own);
            lineBox.translate(0, lineH);
        }
    }

private:
    UiText name_;
    int id_ = 0;
    QImage picture_;
    bool chosen_;
    bool add_;
};

// Tells "nothing chosen" apart from an id: an empty item gives none rather than 0.
std::optional<int> idOf(const std::optional<Json>& item, const char* key)
{
    if (!item)
        return std::nullopt;
    return int(JsonRead::intv(*item, key));
}

} // namespace

// The limits are exclusive: 380 gives 3 columns and 381 gives 4, 560 gives 4 and 561 gives 5.
int DeviceStep::columnsFor(int width)
{
    return width > 560 ? 5 : width > 380 ? 4 : 3;
}

DeviceStep::DeviceStep(RepairFormController& c, QWidget* parent) : QWidget(parent), c_(c)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(stepHeader(TextKey("repair_form.device_title")));
    column->addWidget(new SectionTitle(TextKey("repair_form.device"), AppIcons::deviceMobile));
    column->addSpacing(8);

    TileGrid::Shape shape;
    shape.columns = 3;
    // 381 and 561 are the first widths at which columnsFor gives 4 and 5. The two must be changed
    // together.
    shape.steps = {{381, 4}, {561, 5}};
    shape.gap = kTileGap;
    shape.rows = TileGrid::Rows::Tallest;
    grid_ = new TileGrid(shape, this);
    column->addWidget(grid_);
    deviceError_ = new FieldError(this);
    column->addWidget(deviceError_);
    column->addSpacing(16);
    below_ = new Rebuilt(this);
    below_->rows()->setSpacing(10);
    column->addWidget(below_);

    // The tiles stay and are marked anew; the brands below belong to the device and are rebuilt.
    subs_.push_back(c_.device.listen([this](const std::optional<Json>&) {
        markChosen_();
        showBrands_();
    }));
    for (Obs<bool>* o : {&c_.brandsLoading, &c_.modelsLoading})
        subs_.push_back(o->listen([this](bool) { showBrands_(); }));
    for (Obs<QList<Json>>* o : {&c_.brands, &c_.models})
        subs_.push_back(o->listen([this](const QList<Json>&) { showBrands_(); }));
    for (Obs<std::optional<Json>>* o : {&c_.brand, &c_.model})
        subs_.push_back(o->listen([this](const std::optional<Json>&) { showBrands_(); }));
    subs_.push_back(c_.errors.listen([this](const QMap<QString, QString>&) { showBrands_(); }));
    showDevices_();
    showBrands_();
}

DeviceStep::~DeviceStep()
{
    // Ends the listeners before the QWidget destructor deletes the grid and the rows they draw on.
    subs_.clear();
}

QList<QWidget*> DeviceStep::deviceTiles() const
{
    QList<QWidget*> out;
    // Selects by object name, which leaves out the add tile, named "addDevice".
    for (int i = 0; i < grid_->count(); ++i)
        if (grid_->tile(i)->objectName() == QLatin1String("device"))
            out.append(grid_->tile(i));
    return out;
}

ChipChoice* DeviceStep::brandChips() const
{
    // Null when no brand chips are there, as before a device is chosen, so callers must check.
    return below_->findChild<ChipChoice*>(QStringLiteral("brands"));
}

ChipChoice* DeviceStep::modelChips() const
{
    return below_->findChild<ChipChoice*>(QStringLiteral("models"));
}

void DeviceStep::markChosen_()
{
    const std::optional<int> chosen = idOf(c_.device.get(), "d_id");
    for (QWidget* t : deviceTiles()) {
        // The cast relies on showDevices_ giving the name "device" to DeviceTile objects alone.
        auto* tile = static_cast<DeviceTile*>(t);
        // With no device chosen the left side is false, so each tile loses its mark and the empty
        // optional is not read.
        tile->setChosen(chosen && tile->id() == *chosen);
    }
}

void DeviceStep::showDevices_()
{
    grid_->clear();
    for (const Json& device : c_.lookups()->devices()) {
        auto* tile = new DeviceTile(device, false, false, grid_);
        tile->setObjectName(QStringLiteral("device"));
        // The device is captured by value, because the tap outlives the loop. pickDevice is
        // started without waiting for its end; what it changes arrives through the listeners.
        tile->setOnTap([this, device] { detached(c_.pickDevice(device)); });
        grid_->addTile(tile);
    }
    if (RepairLookups::canCatalog()) {
        auto* add = new DeviceTile(Json::object(), false, true, grid_);
        add->setObjectName(QStringLiteral("addDevice"));
        add->setOnTap([this] { detached(c_.quickAddDevice()); });
        grid_->addTile(add);
    }
    // New tiles start unmarked, so a device that is already chosen has to be marked here.
    markChosen_();
}

void DeviceStep::showBrands_()
{
    below_->clear();
    const QMap<QString, QString>& errors = c_.errors.get();
    auto error = [&](const char* key) -> std::optional<QString> {
        const QString k = errors.value(QString::fromLatin1(key));
        return k.isEmpty() ? std::nullopt : std::optional<QString>(k);
    };
    // Must come before the return below: the device error matters just when no device is chosen.
    // It belongs to a widget outside below_, so clear() doesn't remove it.
    deviceError_->setMessage(error("device"));
    if (!c_.device.get())
        return;
    QVBoxLayout* rows = below_->rows();
    const bool canCatalog = RepairLookups::canCatalog();

    rows->addWidget(new SectionTitle(TextKey("repair_form.brand"), AppIcons::tag));
    // Loading wins over the list, so brands still held from before are not offered while new ones
    // are on their way.
    if (c_.brandsLoading.get()) {
        rows->addWidget(new ProgressLine(below_));
    } else if (!c_.brands.get().isEmpty() || canCatalog) {
        // A user who may edit the catalogue gets the chips even for an empty list, since they
        // carry the add entry. For others the last field is none, and an empty list falls through
        // to the note.
        ChipChoice::Spec spec{"b_id", "b_name", idOf(c_.brand.get(), "b_id"), TextKey("repair_form.brand"),
                              canCatalog ? std::optional<UiText>(TextKey("repair_form.qa_brand")) : std::nullopt};
        auto* chips = new ChipChoice(c_.brands.get(), spec, below_);
        chips->setObjectName(QStringLiteral("brands"));
        connect(chips, &ChipChoice::picked, this, [this](const Json& b) { detached(c_.pickBrand(b)); });
        connect(chips, &ChipChoice::addRequested, this, [this](const QString& n) { detached(c_.quickAddBrand(n)); });
        rows->addWidget(chips);
    } else {
        auto* none = new TextLine(TextKey("repair_form.no_brands"), AppTextStyles::font(TextRole::note),
                                  AppColors::muted, below_);
        none->setMaxLines(3);
        rows->addWidget(none);
    }
    auto* brandError = new FieldError(below_);
    brandError->setMessage(error("brand"));
    rows->addWidget(brandError);

    // Models belong to a brand, so the section waits for one. From here on it repeats the brand
    // pattern, without an error line.
    if (!c_.brand.get())
        return;
    auto* optional = new TextLine(TextKey("common.optional"), AppTextStyles::font(TextRole::tag), AppColors::faint);
    rows->addWidget(new SectionTitle(TextKey("repair_form.model"), AppIcons::stack, optional));
    if (c_.modelsLoading.get()) {
        rows->addWidget(new ProgressLine(below_));
    } else if (!c_.models.get().isEmpty() || canCatalog) {
        ChipChoice::Spec spec{"m_id", "m_name", idOf(c_.model.get(), "m_id"), TextKey("repair_form.model"),
                              canCatalog ? std::optional<UiText>(TextKey("repair_form.qa_model")) : std::nullopt};
        auto* chips = new ChipChoice(c_.models.get(), spec, below_);
        chips->setObjectName(QStringLiteral("models"));
        // Unlike the brand and the quick adds, this call is not wrapped in detached().
        connect(chips, &ChipChoice::picked, this, [this](const Json& m) { c_.pickModel(m); });
        connect(chips, &ChipChoice::addRequested, this, [this](const QString& n) { detached(c_.quickAddModel(n)); });
        rows->addWidget(chips);
    } else {
        auto* none = new TextLine(TextKey("repair_form.no_models"), AppTextStyles::font(TextRole::note),
                                  AppColors::muted, below_);
        none->setMaxLines(2);
        rows->addWidget(none);
    }
}
