/*
 * Builds a tile for one figure and keeps its value readable at whatever width the tile gets. The
 * constructor stacks the label, the value and a last line with the change and the earlier value or
 * hint. It also installs the tile as an event filter on the value line, so a resize of that line
 * leads through eventFilter to fitValue_, which picks the font size again from the full-size
 * valueFont_.
 */
#include "features/reports/page/report_kpi_tile.h"

#include "core/state/ui_text.h"
#include "core/utils/bidi.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A tone that is none of the three words, an empty one included, gets the plain ink colour.
TvColor toneColor(const QString& tone)
{
    if (tone == QLatin1String("good"))
        return AppColors::success;
    if (tone == QLatin1String("bad"))
        return AppColors::danger;
    if (tone == QLatin1String("warn"))
        return AppColors::warning;
    return AppColors::ink;
}

} // namespace

ReportKpiTile::ReportKpiTile(const ReportKpi& kpi, const QString& currency, QWidget* parent)
    : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("reportKpi"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        new TextLine(kpi.label, AppTextStyles::font(TextRole::caption, QFont::DemiBold), AppColors::muted));
    valueFont_ = AppTextStyles::font(TextRole::titleLarge, QFont::ExtraBold, TextFamily::latin);
    value_ = new TextLine(RpFmt::value(kpi.value, kpi.type, currency), valueFont_, toneColor(kpi.tone));
    value_->setForceLtr(true);
    // A smaller value keeps the line's height, so tiles in a row stay alike.
    value_->setMinimumHeight(value_->sizeHint().height());
    value_->installEventFilter(this);
    column->addWidget(value_);

    auto* third = new QHBoxLayout;
    third->setSpacing(6);
    // Without a change there is no pill and delta_ stays null, so users of deltaLine() must check
    // it.
    if (const std::optional<ReportDelta> d = kpi.delta()) {
        // The colour follows `good`, not the sign in the text, so a rise can be red; a change
        // marked neither good nor bad is muted.
        const TvColor c = !d->good ? AppColors::muted : (*d->good ? AppColors::success : AppColors::danger);
        auto* pill = new TintedBox(c, 0.10, 8);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(6, 1, 6, 1);
        delta_ = new TextLine(ltrRun(d->text), AppTextStyles::font(TextRole::badge, QFont::ExtraBold), c);
        delta_->setForceLtr(true);
        pillRow->addWidget(delta_);
        third->addWidget(pill, 0, Qt::AlignVCenter);
    }
    // A null earlier value means there is nothing to compare with, and the hint takes its place,
    // even if it is empty.
    const bool hasPrev = !kpi.prev.is_null();
    const UiText rest = hasPrev ? UiText(TextKey("rp.before")) + UiText(QStringLiteral(": "))
                                      + UiText(ltrRun(RpFmt::value(kpi.prev, kpi.type, currency)))
                                : UiText(kpi.hint);
    before_ = new TextLine(rest, AppTextStyles::font(TextRole::caption), AppColors::faint);
    third->addWidget(before_, 1);
    column->addLayout(third);

    auto* card = new AppCard(inner);
    card->setPadding(14);
    setChild(card);

    // Copied because the handler outlives the `kpi` reference. With no hint, no tap handler is
    // set.
    const QString hint = kpi.hint;
    if (!hint.isEmpty()) {
        QPointer<ReportKpiTile> self(this);
        setOnTap([self, hint] {
            if (self)
                QToolTip::showText(self->mapToGlobal(QPoint(0, self->height())), hint, self, {}, kHintMs);
        });
    }
}

bool ReportKpiTile::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still passed on, so the line handles its own resize as usual.
    if (watched == value_ && event->type() == QEvent::Resize)
        fitValue_();
    return Pressable::eventFilter(watched, event);
}

void ReportKpiTile::fitValue_()
{
    const int room = value_->width();
    const QString text = value_->text();
    const auto widthIn = [&text](const QFont& f) { return QFontMetricsF(f).horizontalAdvance(text) + 1; };
    // Starting from the full font rather than the current one lets the value grow back when the
    // tile widens.
    QFont font = valueFont_;
    if (room > 0 && widthIn(font) > room) {
        // Glyph widths do not scale exactly with the size: from the proportional size, step down
        // until it fits.
        font.setPixelSize(std::max(6, int(std::floor(font.pixelSize() * room / widthIn(font)))));
        while (font.pixelSize() > 6 && widthIn(font) > room)
            font.setPixelSize(font.pixelSize() - 1);
    }
    // Setting a font makes the line lay itself out again, so an unchanged one is skipped.
    if (font != value_->textFont())
        value_->setFont(font);
}
