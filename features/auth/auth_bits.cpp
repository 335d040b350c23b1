/*
 * Builds the small widgets the sign-in screens have in common, with their fonts, colours and field
 * settings fixed in one place. They are made without a parent, so the caller has to put them in a
 * layout or give them one.
 */
#include "features/auth/auth_bits.h"
#include "ui/kit/paint/wrapping_text.h"

#include "core/format/validators.h"
#include "core/state/translation.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

// A text line with padding around it; the tap handling comes from an attached Activation, not from
// event handlers of its own.
class TextButton : public QWidget {
public:
    TextButton(const UiText& text, std::function<void()> onTap, TvColor color)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(8, 8, 8, 8);
        auto* line = new TextLine(text, AppTextStyles::font(TextRole::message), color);
        line->setAlignment(Qt::AlignHCenter);
        l->addWidget(line);
        // Maximum keeps a layout from stretching the button beyond its text and padding, so the
        // empty room beside it does not take taps.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Without an action the text still shows, but no Activation is attached.
        if (!onTap)
            return;
        // The queued call has the button as its context, so it is dropped if the button is
        // destroyed first.
        auto* activation = new Activation(this);
        // After the event: the action may close the page that holds the button.
        activation->setOnTap([this, onTap = std::move(onTap)] { QTimer::singleShot(0, this, onTap); });
    }
};

} // namespace

namespace auth_bits {

TextLine* headline(const UiText& text)
{
    auto* line = new TextLine(text, AppTextStyles::font(TextRole::headlineSmall, QFont::Bold), AppColors::ink);
    wrappingText(line, 2);
    return line;
}

TextLine* subtitle(const UiText& text)
{
    auto* line = new TextLine(text, AppTextStyles::font(TextRole::lead), AppColors::muted);
    wrappingText(line, 3);
    return line;
}

AppTextField* emailField(Obs<QString>& email)
{
    auto* field = new AppTextField(email);
    field->setLabel(TextKey("auth.email"));
    field->setIcon(AppIcons::envelope);
    field->setValidator(&V::email);
    field->setKeyboardType(KeyboardType::email);
    field->setLtr(true);
    return field;
}

QWidget* textButton(const UiText& text, std::function<void()> onTap, TvColor color)
{
    return new TextButton(text, std::move(onTap), color);
}

} // namespace auth_bits
