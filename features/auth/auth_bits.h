// Small pieces the sign-in screens share: the bold headline, the muted subtitle, a text button
// and the e-mail field.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"

#include <QString>
#include <QWidget>

#include <functional>

class AppTextField;
class TextLine;
template <class T>
class Obs;

namespace auth_bits {

// Texts given as keys follow the language.
TextLine* headline(const UiText& text);
TextLine* subtitle(const UiText& text);
// A flat text button in the primary colour.
QWidget* textButton(const UiText& text, std::function<void()> onTap, TvColor color = AppColors::primary);

// The e-mail field of the sign-in screens: label, mail icon, validation, e-mail keyboard, left
// to right in every language.
AppTextField* emailField(Obs<QString>& email);

} // namespace auth_bits
