/*
 * Lays out one person's details in a card and adds the buttons the phone allows. The constructor
 * does all the building; the phone, its WhatsApp digits and the date are fixed from then on, and
 * only the detail line is written again, when the language changes.
 */
#include "features/trading/detail/person_card.h"

#include "core/format/fmt.h"
#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/utils/wa_digits.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QString PersonCard::storeCallingCode()
{
    // Without a session the code is empty, and waDigits() is given it that way.
    const SessionService* session = SessionService::I();
    return session ? JsonRead::str(session->store(), "calling_code") : QString();
}

PersonCard::PersonCard(const UiText& title, const QString& name, const QString& phone, const Json& date, TvIcon icon,
                       QWidget* parent)
    : QWidget(parent), phone_(phone.trimmed()), date_(date)
{
    setObjectName(QStringLiteral("tradingPerson"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* card = new AppCard(inner);
    card->setPadding(18);
    card->setRadius(22);
    outer->addWidget(card);

    row->addWidget(new IconTile(icon, IconTile::Look{42, 20, 13, AppColors::primary, AppColors::tint, 1.0}), 0,
                   Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLine(title, AppTextStyles::font(TextRole::note, QFont::Bold), AppColors::muted));
    // Only the test is trimmed: a name of blanks shows the dash, any other is passed on with its
    // spaces as given.
    texts->addWidget(new TextLine(name.trimmed().isEmpty() ? QStringLiteral("—") : name,
                                  AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink));
    detail_ = new TextLine(detailText(), AppTextStyles::font(TextRole::note), AppColors::muted);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);

    // phone_ was trimmed on the way in, so a phone of blanks counts as none: no button, and
    // detailText() gives the date alone.
    if (!phone_.isEmpty()) {
        call_ = new GlyphButton(AppIcons::phone, 20, AppColors::primary);
        call_->setObjectName(QStringLiteral("tradingCall"));
        call_->setFocusPolicy(Qt::StrongFocus);
        connect(call_, &QAbstractButton::clicked, this, [p = phone_] { detached(Launch::call(p)); });
        row->addWidget(call_, 0, Qt::AlignVCenter);
    }
    // Tested apart from the phone, since a number can be there to call and still yield no digits
    // for WhatsApp; the card then has the call button alone.
    digits_ = waDigits(phone_, storeCallingCode());
    if (!digits_.isEmpty()) {
        whatsapp_ = new GlyphButton(AppIcons::whatsappLogo, 20, AppColors::whatsapp);
        whatsapp_->setObjectName(QStringLiteral("tradingWhatsApp"));
        whatsapp_->setFocusPolicy(Qt::StrongFocus);
        connect(whatsapp_, &QAbstractButton::clicked, this, [d = digits_] { detached(Launch::whatsapp(d)); });
        row->addWidget(whatsapp_, 0, Qt::AlignVCenter);
    }
    // The date follows the language's format.
    onLanguageChange(this, [this] { detail_->setText(detailText()); });
}

QString PersonCard::detailText() const
{
    // Works from phone_ and date_ alone, both set before the constructor's body, which is why the
    // constructor can call it.
    const QString day = Fmt::date(date_);
    return phone_.isEmpty() ? day : ltrRun(phone_) + QStringLiteral(" · ") + day;
}
