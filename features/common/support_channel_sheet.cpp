/*
 * Builds two tappable rows and turns a tap into a channel. Each row is a button whose sign and
 * name are child widgets, while its own painting adds just the highlight behind them. A click
 * closes the sheet with the row's channel, which resumes the waiting choose; that returns the
 * channel to its caller and opens nothing itself.
 */
#include "features/common/support_channel_sheet.h"

#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 56;
constexpr int kSignSize = 26;

// One channel: its sign and its name; the whole row is the button.
class ChannelRow : public QAbstractButton {
public:
    ChannelRow(TvIcon sign, TvColor signColor, const QString& name, QWidget* parent) : QAbstractButton(parent)
    {
        // The row never paints this text: it names the button to assistive tools, while the label
        // below shows the same name.
        setText(name);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(kRowHeight);

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(16);
        auto* icon = new IconLabel(sign, kSignSize, signColor, this);
        // A brand's sign reads the same way in every language.
        icon->setLayoutDirection(Qt::LeftToRight);
        auto* label = new TextLine(name, AppTextStyles::font(TextRole::titleMedium), AppColors::ink, this);
        // The children let the pointer through, so press and hover belong to the row wherever it
        // is touched.
        for (QWidget* w : {static_cast<QWidget*>(icon), static_cast<QWidget*>(label)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addWidget(label, 1, Qt::AlignVCenter);
    }

    QSize sizeHint() const override { return QSize(layout()->sizeHint().width(), kRowHeight); }

protected:
    // At rest nothing is drawn and the sheet's own ground shows. A row pressed with the mouse is
    // under the pointer too, so the press decides the strength: 0.12 when down, 0.06 for mere
    // hover or focus.
    void paintEvent(QPaintEvent*) override
    {
        if (!isDown() && !underMouse() && !hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::primary.withOpacity(isDown() ? 0.12 : 0.06));
        p.drawRoundedRect(QRectF(rect()), AppTheme::kFieldRadius, AppTheme::kFieldRadius);
    }
};

} // namespace

SupportChannelSheet::SupportChannelSheet(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 16);
    column->setSpacing(4);
    whatsApp_ = new ChannelRow(kWhatsAppSign, AppColors::whatsapp, QStringLiteral("WhatsApp"), this);
    telegram_ = new ChannelRow(kTelegramSign, AppColors::info, QStringLiteral("Telegram"), this);
    column->addWidget(whatsApp_);
    column->addWidget(telegram_);

    // The type of the closing value has to match the one choose asks showAppSheet for.
    connect(whatsApp_, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this, SupportChannel::WhatsApp); });
    connect(telegram_, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this, SupportChannel::Telegram); });
}

QCoro::Task<std::optional<SupportChannel>> SupportChannelSheet::choose()
{
    QCoro::Task<std::optional<SupportChannel>> shown = showAppSheet<SupportChannel>(new SupportChannelSheet);
    const std::optional<SupportChannel> channel = co_await std::move(shown);
    co_return channel;
}
