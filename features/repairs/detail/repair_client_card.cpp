/*
 * Builds the customer card from the "client" object of a repair. The constructor reads the values
 * once and fills one column from top to bottom, leaving out the address row and the buttons when
 * their text is empty. The helpers return layouts whose widgets have no parent until the
 * constructor adds them to the column. The button pointers stay null without a phone, so callers
 * of their getters must expect that.
 */
#include "features/repairs/detail/repair_client_card.h"

#include "core/utils/json_read.h"
#include "features/repairs/detail/detail_text.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

constexpr int kAvatar = 46;

// A lime circle with the letter in the dark ink.
class Avatar : public QWidget {
public:
    // With equal fixed sides, the ellipse drawn into the widget's rectangle is a circle.
    explicit Avatar(QString letter) : letter_(std::move(letter)) { setFixedSize(kAvatar, kAvatar); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::lime));
        p.drawEllipse(rect());
        // The circle was filled with the pen off, to have no outline. Text is drawn with the pen,
        // so it needs one again.
        p.setPen(QColor(AppColors::darkFixed));
        p.setFont(AppTextStyles::font(TextRole::heading, QFont::ExtraBold));
        p.drawText(rect(), Qt::AlignCenter, letter_);
    }

private:
    QString letter_;
};

// The avatar beside the name and, when there is one, the phone.
QHBoxLayout* whoRow(const QString& initial, const QString& name, const QString& phone)
{
    auto* who = new QHBoxLayout;
    who->setSpacing(12);
    who->addWidget(new Avatar(initial), 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* nameLine = new TextLine(name, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    nameLine->setObjectName(QStringLiteral("clientName"));
    wrappingText(nameLine, 2);
    names->addWidget(nameLine);
    if (!phone.isEmpty()) {
        auto* phoneLine = new TextLine(phone, AppTextStyles::font(TextRole::detail), AppColors::muted);
        ltrAtStart(phoneLine);
        names->addWidget(phoneLine);
    }
    // The stretch gives the names all the width that the avatar leaves.
    who->addLayout(names, 1);
    return who;
}

QHBoxLayout* addressRow(const QString& address)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // Aligned to the top, so the pin stays beside the first line when the address wraps.
    row->addWidget(new IconLabel(AppIcons::mapPin, 16, AppColors::faint), 0, Qt::AlignTop);
    auto* text = new TextLine(address, AppTextStyles::font(TextRole::note), AppColors::ink);
    wrappingText(text, 3);
    row->addWidget(text, 1);
    return row;
}

} // namespace

QString RepairClientCard::initialOf(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // One grapheme: a letter with its marks, or a pair of surrogates, stays whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    // The finder starts at 0 and returns the end of the first grapheme, or -1 if there is none. An
    // "e" followed by a combining accent gives 2, so both units are kept; the fallback takes a
    // single unit.
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

RepairClientCard::RepairClientCard(const Json& repair, const RepairDetailActions& actions, QWidget* parent)
    : AppCard(nullptr, parent)
{
    setObjectName(QStringLiteral("client"));
    const Json client = JsonRead::mapv(repair, "client");
    const QString name = JsonRead::str(client, "name");
    const QString phone = JsonRead::str(client, "phone");
    const QString address = JsonRead::str(client, "address");
    initial_ = initialOf(name);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SectionTitle(TextKey("repair.client"), AppIcons::user));
    column->addLayout(whoRow(initial_, name, phone));
    if (!address.isEmpty())
        column->addLayout(addressRow(address));
    if (!phone.isEmpty())
        column->addLayout(buildButtons_(phone, actions));
    setChild(body);
}

// Call, and WhatsApp when the detail offers it.
QHBoxLayout* RepairClientCard::buildButtons_(const QString& phone, const RepairDetailActions& actions)
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The handler holds its own copies of the action and the phone, since both references end long
    // before a tap. Both branches are spelled out as std::function because the conditional needs
    // one common type.
    auto* call = new AppButton(TextKey("repair.call"),
                               actions.call ? std::function<void()>([call = actions.call, phone] { call(phone); })
                                            : std::function<void()>());
    call->setObjectName(QStringLiteral("call"));
    call->setIcon(AppIcons::phone);
    call->setKind(BtnKind::outline);
    call->setSmall(true);
    call->setExpand(true);
    auto* wa = new AppButton(TextKey("repair.whatsapp_short"), actions.whatsapp);
    wa->setObjectName(QStringLiteral("clientWhatsapp"));
    wa->setIcon(AppIcons::whatsappLogo);
    wa->setKind(BtnKind::outline);
    wa->setSmall(true);
    wa->setExpand(true);
    // Equal stretch splits the row in half when there are two buttons; a single one takes the full
    // width.
    buttons->addWidget(call, 1);
    call_ = call;
    // whatsapp_ is set only in this branch, so whatsappButton() gives null when the page passed no
    // such action.
    if (actions.whatsapp) {
        buttons->addWidget(wa, 1);
        whatsapp_ = wa;
    } else {
        // This button never entered the layout and has no parent, so nothing else would delete it.
        delete wa;
    }
    return buttons;
}
