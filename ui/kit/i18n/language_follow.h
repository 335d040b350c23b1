// How the interface follows a switch of the language in place. The kit's widgets that show a
// text take a `UiText`: given a `TextKey`, they read it again on `QEvent::LanguageChange`. The
// application posts that event to every window on every switch (`relayLanguageChanges`), and Qt
// hands it down to every child, hidden pages of a navigator included. A page whose texts are
// built from several keys or from data sets them again through `onLanguageChange`.
#pragma once

#include <QEvent>

#include <functional>

class QWidget;

// From now on, every switch of `Translation` posts `QEvent::LanguageChange` to every top-level
// widget: Qt posts it itself only when a translator comes or goes, and not every language has
// one. Once is enough; later calls do nothing.
void relayLanguageChanges();

inline bool isLanguageChange(const QEvent* event)
{
    return event->type() == QEvent::LanguageChange;
}

// Runs `reread` each time `widget` receives the language change, for as long as `widget` lives.
// `reread` sets texts anew and rebuilds nothing, so what the user typed, the step, the scroll
// position and the selection stay as they are.
void onLanguageChange(QWidget* widget, std::function<void()> reread);
