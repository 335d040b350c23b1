/*
 * Lays out a framed QR code beside a title, a hint and the share and copy buttons. The code is
 * made from the repair's tracking_url, the same field visibleFor tests. The constructor does not
 * test it again, so ask visibleFor before building the card. The two buttons run callbacks from
 * RepairDetailActions and hold no link of their own.
 */
#include "features/repairs/detail/repair_qr_card.h"

#include "core/utils/json_read.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/qr_view.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kQrPadding = 8;

} // namespace

bool RepairQrCard::visibleFor(const Json& repair)
{
    return !JsonRead::str(repair, "tracking_url").isEmpty();
}

RepairQrCard::RepairQrCard(const Json& repair, const RepairDetailActions& actions, QWidget* parent)
    : AppCard(nullptr, parent)
{
    setObjectName(QStringLiteral("qr"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // White in both modes: a code must be dark on light to scan.
    auto* frame = new TintedBox(AppColors::white, 1.0, 14, TintedBox::Outline{AppColors::border, 1.0});
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(kQrPadding, kQrPadding, kQrPadding, kQrPadding);
    qr_ = new QrView(JsonRead::str(repair, "tracking_url"), kQrSize);
    frameLayout->addWidget(qr_);
    // With the present constants the frame is 104 + 2 * 8 = 120 px square, so the code exactly
    // fills the space inside the margins.
    frame->setFixedSize(kQrSize + 2 * kQrPadding, kQrSize + 2 * kQrPadding);
    row->addWidget(frame, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(new TextLine(TextKey("repair.tracking"), AppTextStyles::font(TextRole::tileTitle, QFont::Bold),
                                   AppColors::ink));
    auto* hint = new TextLine(TextKey("repair.tracking_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    wrappingText(hint, 3);
    column->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    auto* share = new TextButton(TextKey("repair.share"), AppColors::primary);
    // Without a callback the button still shows but has nothing connected to it here. connect
    // keeps its own copy of the callback and drops it with the button, which is its context
    // object.
    if (actions.shareLink)
        connect(share, &QAbstractButton::clicked, share, actions.shareLink);
    share->setObjectName(QStringLiteral("qrShare"));
    share->setGlyph(AppIcons::shareNetwork);
    auto* copy = new TextButton(TextKey("repair.copy_link"), AppColors::primary);
    if (actions.copyLink)
        connect(copy, &QAbstractButton::clicked, copy, actions.copyLink);
    copy->setObjectName(QStringLiteral("qrCopy"));
    copy->setGlyph(AppIcons::link);
    buttons->addWidget(share);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    // The stretch pushes the buttons to the foot of the column.
    column->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    setChild(body);
    share_ = share;
    copy_ = copy;
}
