/*
 * Shows the photo row and turns taps into proposals, without applying them itself. A pick or the
 * clear button only emits `changed`; the row looks different once its owner calls `setFile`, which
 * stores the value and runs `sync_`. That method sets the thumbnail, the placeholder, the clear
 * button and the hint together, so they cannot disagree.
 */
#include "features/repairs/photos/repair_photo_picker.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/repairs/photos/cover_image.h"
#include "features/repairs/photos/pick_repair_photo.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kRadius = 16;
constexpr int kThumbRadius = 12;

} // namespace

RepairPhotoPicker::RepairPhotoPicker(std::optional<QString> file, QWidget* parent)
    : Pressable(nullptr, parent),
      thumb_(new CoverImage(kThumbRadius)),
      placeholder_(new IconTile(AppIcons::imageSquare, IconTile::Look{kThumb, 24, kThumbRadius, AppColors::primary,
                                                                      AppColors::primary, 0.10})),
      hint_(new TextLine(UiText(), AppTextStyles::font(TextRole::note), AppColors::muted)),
      clear_(new GlyphButton(AppIcons::x, 18, AppColors::muted))
{
    setObjectName(QStringLiteral("repairPhotoPicker"));
    setScale(Pressable::kCardScale);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    setStartEndMargins(row, 10, 10, 8, 10);
    row->setSpacing(12);
    thumb_->setFixedSize(kThumb, kThumb);
    // Lets a press on the thumbnail fall through to the row, whose tap handler starts the pick.
    thumb_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(thumb_);
    row->addWidget(placeholder_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(
        new TextLine(TextKey("repair_photo.title"), AppTextStyles::font(TextRole::tileTitle), AppColors::ink));
    hint_->setObjectName(QStringLiteral("repairPhotoPickerHint"));
    texts->addWidget(hint_);
    row->addLayout(texts, 1);
    clear_->setObjectName(QStringLiteral("repairPhotoPickerClear"));
    // setToolTip stores plain text, which does not follow the language by itself, so the same
    // lambda runs once now and is registered for language changes.
    const auto tooltip = [c = clear_] { c->setToolTip(tx(QStringLiteral("repair_photo.remove"))); };
    tooltip();
    onLanguageChange(clear_, tooltip);
    connect(clear_, &QAbstractButton::clicked, this, [this] { Q_EMIT changed(std::nullopt); });
    row->addWidget(clear_);
    setChild(body);
    setOnTap([this] { detached(pick()); });
    // Has to come after the layouts are built: they give the child widgets a parent, and
    // setVisible(true) on a widget without one would open it as a window.
    setFile(std::move(file));
}

void RepairPhotoPicker::setFile(std::optional<QString> file)
{
    file_ = std::move(file);
    sync_();
}

void RepairPhotoPicker::sync_()
{
    // An empty path counts as no photo, the same as no value.
    const bool chosen = file_.has_value() && !file_->isEmpty();
    QImage image;
    if (chosen) {
        QImageReader reader(*file_);
        reader.setAutoTransform(true);
        // Lets the reader scale while decoding instead of holding the full picture. The shorter
        // side becomes 56 × 3 = 168 pixels, so 4000 × 3000 is read as 224 × 168; covering the
        // square keeps this right even if the auto transform then turns the image. When the size
        // cannot be told, the image is read in full.
        const QSize size = reader.size();
        // A thumbnail needs no more than a few times its side.
        if (size.isValid())
            reader.setScaledSize(size.scaled(kThumb * 3, kThumb * 3, Qt::KeepAspectRatioByExpanding));
        // A file that cannot be read gives a null image. It still counts as chosen, so the clear
        // button stays available.
        image = reader.read();
    }
    thumb_->setImage(image);
    thumb_->setVisible(chosen);
    placeholder_->setVisible(!chosen);
    clear_->setVisible(chosen);
    hint_->setText(TextKey(chosen ? "repair_photo.change" : "repair_photo.hint"));
}

QCoro::Task<> RepairPhotoPicker::pick()
{
    QPointer<RepairPhotoPicker> self(this);
    const std::optional<QString> picked = co_await pickRepairPhoto();
    // The form may have closed while the picker was open, so `self` is tested before anything is
    // emitted.
    if (!picked || !self)
        co_return;
    Q_EMIT self->changed(picked);
}

void RepairPhotoPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::border.color(), 1.0));
    p.setBrush(AppColors::card.color());
    // Half a pixel of inset centres the one-pixel outline inside the widget; on the bare rectangle
    // its outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
