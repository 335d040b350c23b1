/*
 * Builds small widget groups that the HR pages put into their own layouts. The switch row and the
 * action row are returned without a parent, so the caller has to add them somewhere to have them
 * owned.
 */
#include "features/hr/widgets/hr_form_parts.h"

#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TextLine* hrHelp(const UiText& text)
{
    return wrappingText(new TextLine(text, AppTextStyles::font(TextRole::note), AppColors::muted), 4);
}

AppCard* hrFormCard(QWidget* content)
{
    auto* c = new AppCard(content);
    c->setPadding(16);
    return c;
}

QWidget* hrSwitchRow(const UiText& title, const UiText& help, ToggleSwitch* toggle, TextLine** helpLine)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(
        wrappingText(new TextLine(title, AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold), AppColors::ink), 3),
        1);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(line);
    // An empty help adds no line and leaves `*helpLine` as it was, so a caller that passes the
    // pointer must initialise it.
    if (!help.isEmpty()) {
        TextLine* h = hrHelp(help);
        column->addWidget(h);
        if (helpLine)
            *helpLine = h;
    }
    return box;
}

// `ok` must not be null, since it is written unconditionally. With `owner` as context both
// connections end when it is destroyed. Only Cancel closes `owner` here: `onOk` has to do any
// closing itself.
QHBoxLayout* hrDialogActions(QWidget* owner, QWidget** ok, std::function<void()> onOk)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    auto* cancel = new TextButton(TextKey("common.cancel"), AppColors::primary, owner);
    QObject::connect(cancel, &QAbstractButton::clicked, owner, [owner] { AppOverlay::close(owner); });
    row->addWidget(cancel);
    auto* confirm = new TextButton(TextKey("common.ok"), AppColors::primary, owner);
    confirm->setObjectName(QStringLiteral("hrDialogOk"));
    confirm->setWeight(QFont::Bold);
    QObject::connect(confirm, &QAbstractButton::clicked, owner, std::move(onOk));
    row->addWidget(confirm);
    *ok = confirm;
    return row;
}

void hrShowInPlace(QVBoxLayout* column, QPointer<QWidget>& shown, QWidget* next)
{
    if (shown) {
        column->replaceWidget(shown, next);
        // replaceWidget() only takes the old widget out of the layout; it would stay a visible
        // child until hidden. deleteLater() lets a handler that is still running inside the old
        // widget finish first.
        shown->hide();
        shown->deleteLater();
    } else {
        column->addWidget(next);
        column->addStretch(1);
    }
    shown = next;
}
