// The toolkit theme built from the colour tokens for the dark flag in force.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

struct ThemeData {
    QPalette palette;
    QFont font;
    QString styleSheet;
    bool dark = false;
};

class AppTheme {
public:
    AppTheme() = delete;

    // Shapes shared by the kit's own widgets and the stock widgets the style sheet reaches.
    static constexpr int kFieldRadius = 14;
    static constexpr int kFieldPaddingH = 16;
    static constexpr int kFieldPaddingV = 15;
    static constexpr qreal kFieldBorder = 1.0;
    static constexpr qreal kFieldFocusBorder = 1.6;
    static constexpr int kCardRadius = 22;
    static constexpr qreal kCardBorder = 1.0;
    static constexpr int kDialogRadius = 22;
    static constexpr int kMenuRadius = 14;
    static constexpr int kSheetTopRadius = 26;
    static constexpr qreal kCheckboxSide = 1.5;
    static constexpr int kCheckboxBox = 18;
    static constexpr int kCheckboxRadius = 4;
    static constexpr int kDividerThickness = 1;
    static constexpr qreal kSelectionOpacity = 0.25;

    // One theme serves both modes; its colours follow the dark flag at the time of the call.
    static ThemeData light();
    // Installs the style, palette, font and style sheet of `light()` on the application.
    // Run again after the dark flag flips.
    static void apply(QApplication& app);

    // Colours of the kit's own controls, which no palette role carries.
    static QColor snackBarBackground();
    static QColor snackBarText();
    static QColor switchThumb(bool on);
    static QColor switchTrack(bool on);
    static QColor checkboxFill(bool checked);
    static QColor radio(bool selected);
    static QColor selection();

private:
    static QPalette palette();
    static QString styleSheet();
};
