// The bundled fonts: IBM Plex Sans, IBM Plex Sans Arabic and the Phosphor icon font.
#pragma once

#include <QFont>
#include <QString>

class AppFonts {
public:
    AppFonts() = delete;

    static constexpr const char* kPlexSans = "IBM Plex Sans";
    static constexpr const char* kPlexSansArabic = "IBM Plex Sans Arabic";
    static constexpr const char* kIcons = "Phosphor";
    static constexpr const char* kIconsBold = "Phosphor-Bold";

    // Registers every bundled font with the font database; later calls do nothing. Gives
    // whether all of them loaded. Needs a QGuiApplication.
    static bool ensureLoaded();

    // Start-up: until loadHeldBack(), ensureLoaded() registers only the faces of the first frame
    // (IBM Plex Sans semibold and bold, the splash's word mark), so that frame waits for no other.
    // Nothing once every font is registered.
    static void holdBackUntilFirstFrame();
    // Registers the fonts held back, and ends the hold: gives what ensureLoaded() gives.
    static bool loadHeldBack();
    static bool holdingBack();

    // The user's text scaling, applied to every text font made from here on (icons keep
    // their size). 1 by default.
    static void setTextScale(double scale);
    static double textScale();

    // The text font of the interface: IBM Plex Sans Arabic, which carries Latin letters
    // too, with IBM Plex Sans and then the system's fonts behind it. Views take their fonts
    // from AppTextStyles by role; these two are what it builds them from.
    static QFont text(qreal pixelSize, int weight = QFont::Normal);
    // IBM Plex Sans alone, for texts that keep the Latin design in every language.
    static QFont plexSans(qreal pixelSize, int weight = QFont::Normal);
    // The icon font in the regular or the bold weight; each weight is a family of its own.
    static QFont icons(qreal pixelSize, bool bold = false);
};
