/*
 * Shows one ticket's WhatsApp messages as rows in a scrolling sheet. showWhatsAppSheet stops early
 * when the ticket has no phone; otherwise it builds the sheet, whose constructor gets the list
 * from waMessages and makes one row per message. A tap on a row closes the overlay and hands the
 * link to a detached coroutine, so the launch does not hang on the row's lifetime. The sheet
 * reports the height of its content rather than of its scroll area, which lets the overlay fit it
 * up to a limit.
 */
#include "features/repairs/status/whatsapp_sheet.h"

#include "core/platform/launch.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/model/repair_statuses.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The limit given to SheetOptions::fit; content taller than that scrolls.
constexpr qreal kMaxHeight = 0.82;
constexpr int kDot = 8;

// A dot in the colour of a status, WhatsApp green without one.
class Dot : public QWidget {
public:
    explicit Dot(QString status) : status_(std::move(status)) { setFixedSize(kDot, kDot); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(status_.isEmpty() ? AppColors::whatsapp : AppColors::status(status_)));
        p.drawEllipse(rect());
    }

private:
    QString status_;
};

// The url is a value parameter, so the coroutine frame holds its own copy. A reference could
// dangle once the calling lambda has returned.
QCoro::Task<> openAfterClose(QString url)
{
    co_await Launch::url(url);
}

} // namespace

WaMessageRow::WaMessageRow(WaMessage message, QWidget* parent) : QWidget(parent), message_(std::move(message))
{
    setObjectName(QStringLiteral("waMessage"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new Dot(message_.status), 0, Qt::AlignVCenter);
    // A translation key wins over the literal title; a message without a key shows its title as it
    // stands.
    title_ = new TextLine(message_.titleKey.isEmpty() ? UiText(message_.title) : UiText(TextKey(message_.titleKey)),
                          AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    head->addWidget(title_, 1, Qt::AlignVCenter);
    head->addWidget(new IconLabel(AppIcons::arrowUpRight, 14, AppColors::muted), 0, Qt::AlignVCenter);
    column->addLayout(head);
    auto* text = new TextLine(message_.text, AppTextStyles::font(TextRole::note), AppColors::muted);
    // Only the display is limited to three lines; the long press below copies the full text.
    text->setMaxLines(3);
    column->addWidget(text);

    auto* activation = new Activation(this);
    activation->setOnTap([this] {
        // Copied before the close, so that nothing after it needs this row, which belongs to the
        // sheet being closed.
        const QString url = message_.url;
        AppOverlay::close(this);
        detached(openAfterClose(url));
    });
    activation->setOnLongPress([this] {
        QGuiApplication::clipboard()->setText(message_.text);
        Toast::success(tx(QStringLiteral("common.copied")));
    });
}

void WaMessageRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TvColor green = AppColors::whatsapp;
    p.setPen(QPen(message_.highlighted ? green.withOpacity(0.40) : QColor(AppColors::border), 1));
    p.setBrush(message_.highlighted ? green.withOpacity(0.07) : QColor(AppColors::card));
    // A stroke is centred on its path, so the half-pixel inset keeps the whole 1 px border inside
    // the widget instead of clipping its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

WhatsAppSheet::WhatsAppSheet(const Json& whatsapp, const QString& status, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("whatsappSheet"));
    const QString phone = JsonRead::str(whatsapp, "phone");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = body_ = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconLabel(AppIcons::whatsappLogo, 24, AppColors::whatsapp), 0, Qt::AlignVCenter);
    head->addWidget(new TextLine(TextKey("repair.whatsapp"), AppTextStyles::font(TextRole::titleMedium, QFont::Bold),
                                 AppColors::ink),
                    1, Qt::AlignVCenter);
    auto* number = new TextLine(QStringLiteral("+") + phone, AppTextStyles::font(TextRole::detail), AppColors::muted);
    // Keeps the plus sign in front of the digits in right-to-left languages.
    number->setForceLtr(true);
    head->addWidget(number, 0, Qt::AlignVCenter);
    column->addLayout(head);

    const QList<WaMessage> messages = waMessages(whatsapp, status, repairStatuses(status));
    bool templatesHeading = false;
    for (const WaMessage& m : messages) {
        // The heading goes in once, before the first message without a title key. With two keyed
        // messages followed by three plain ones it lands above the third row; with keyed messages
        // only it is never added. This relies on waMessages listing the templates after the status
        // messages.
        if (m.titleKey.isEmpty() && !templatesHeading) {
            templatesHeading = true;
            column->addSpacing(4);
            column->addWidget(new TextLine(TextKey("repair.wa_templates"),
                                           AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::muted));
        }
        auto* row = new WaMessageRow(m);
        rows_.append(row);
        column->addWidget(row);
    }

    emptyChat_ = new TextButton(TextKey("repair.wa_empty_chat"), AppColors::whatsapp);
    emptyChat_->setObjectName(QStringLiteral("waEmptyChat"));
    emptyChat_->setGlyph(AppIcons::chatCircleText);
    // The phone is captured by value because the constructor's local is gone by the time of a
    // click.
    connect(emptyChat_, &QAbstractButton::clicked, this, [phone] { detached(openAfterClose(waChatLink(phone))); });
    column->addWidget(emptyChat_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The order matters: setWidget turns the body's background fill on, so the call that turns it
    // off has to come after it.
    scroll->setWidget(body);
    // The scroll area fills its widget by default; the sheet's surface must show through.
    body->setAutoFillBackground(false);
    outer->addWidget(scroll);
}

// Asks the body's layout directly, since the scroll area between them does not pass on how its
// content wraps. A narrower sheet wraps the texts into more lines and so gets a larger height.
int WhatsAppSheet::heightForWidth(int width) const
{
    return body_->layout()->totalHeightForWidth(width);
}

// The body's hint is used because a scroll area caps its own hint and would understate a long
// list.
QSize WhatsAppSheet::sizeHint() const
{
    return body_->sizeHint();
}

// Both parameters are values, so they stay valid while the coroutine is suspended on the open
// sheet. It resumes when the sheet is done, and the sheet's bool result is dropped.
QCoro::Task<> showWhatsAppSheet(Json whatsapp, QString status)
{
    if (JsonRead::str(whatsapp, "phone").isEmpty()) {
        Toast::info(tx(QStringLiteral("repair.no_phone")));
        co_return;
    }
    co_await showAppSheet<bool>(new WhatsAppSheet(whatsapp, status), SheetOptions::fit(kMaxHeight));
}
