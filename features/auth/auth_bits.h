// Small pieces the sign-in screens share: the bold headline, the muted subtitle, a text button,
// the e-mail field and the lookup of a route's controller.
#pragma once

#include "ui/theme/app_colors.h"
#include "core/state/locator.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AppTextField;
class TextLine;
template <class T>
class Obs;

namespace auth_bits {

TextLine* headline(const QString& text);
TextLine* subtitle(const QString& text);
// A flat text button in the primary colour.
QWidget* textButton(const QString& text, std::function<void()> onTap, TvColor color = AppColors::primary);

// The e-mail field of the sign-in screens: label, mail icon, validation, e-mail keyboard, left
// to right in every language.
AppTextField* emailField(Obs<QString>& email);

// The controller the route's binding registered, or a new one the page registers itself
// (removed with the route).
template <class C, class... Args>
C* controller(Args&&... args)
{
    if (C* found = Locator::find<C>())
        return found;
    return Locator::put(std::make_unique<C>(std::forward<Args>(args)...));
}

} // namespace auth_bits
