#pragma once

class QWidget;

// Asks the window manager for a dark or light title bar. Only X11 has a way to ask
// (the _GTK_THEME_VARIANT window property); elsewhere this does nothing.
void ApplyTitleBarTheme(QWidget* window, bool dark);
