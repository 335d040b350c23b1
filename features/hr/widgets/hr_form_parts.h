// The pieces the HR pages and forms are made of: a muted help line, a card around a section, a
// switch at the end of its title with the help under it, the Cancel and OK row of the HR pickers,
// and a page's content put in place of what it showed.
#pragma once

#include "core/state/ui_text.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppCard;
class QHBoxLayout;
class QVBoxLayout;
class TextLine;
class ToggleSwitch;

TextLine* hrHelp(const UiText& text);
AppCard* hrFormCard(QWidget* content);
QWidget* hrSwitchRow(const UiText& title, const UiText& help, ToggleSwitch* toggle, TextLine** helpLine = nullptr);
// Cancel (closing `owner` with nothing) and OK (`onOk`) at the row's end; `ok` is given the OK button.
QHBoxLayout* hrDialogActions(QWidget* owner, QWidget** ok, std::function<void()> onOk);
// `next` takes `shown`'s place in `column` before the old one goes (no blank frame between), or
// is added over a stretch when nothing was shown; `shown` then points to it.
void hrShowInPlace(QVBoxLayout* column, QPointer<QWidget>& shown, QWidget* next);
