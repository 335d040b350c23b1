/*
 * Resolves the colour tokens and text styles into what Qt's stock widgets take: a palette, a
 * default font and one application-wide style sheet. apply() loads the fonts, installs the style
 * the first time, then gets the bundle from light() and hands its parts to the application. The
 * tokens become plain colours at that moment, so after a flip of the dark flag the installed
 * palette and sheet keep the old mode until apply() runs again.
 */
#include "ui/theme/app_theme.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_style.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QPointer>

namespace {

// Gives #AARRGGBB, the alpha-first form Qt style sheets parse, so translucent colours survive: the
// selection colour, at opacity 0.25, starts with #40.
QString css(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

// QString::number uses a decimal point in every locale and drops a trailing zero: 1.6 gives
// "1.6px" and 1.0 gives "1px".
QString px(qreal v)
{
    return QString::number(v) + QStringLiteral("px");
}

} // namespace

// Sets each role in all three colour groups, so none is left at Qt's default in one state.
// WindowText, Text and ButtonText are the roles that depend on the group: they drop from ink to
// faint when disabled.
QPalette AppTheme::palette()
{
    const QColor page = AppColors::page;
    const QColor card = AppColors::card;
    const QColor surface = AppColors::surface;
    const QColor ink = AppColors::ink;
    const QColor muted = AppColors::muted;
    const QColor faint = AppColors::faint;
    const QColor border = AppColors::border;
    const QColor primary = AppColors::primary;

    QPalette p;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, page);
        p.setColor(group, QPalette::WindowText, disabled ? faint : ink);
        p.setColor(group, QPalette::Base, card);
        p.setColor(group, QPalette::AlternateBase, surface);
        p.setColor(group, QPalette::Text, disabled ? faint : ink);
        p.setColor(group, QPalette::PlaceholderText, faint);
        p.setColor(group, QPalette::Button, card);
        p.setColor(group, QPalette::ButtonText, disabled ? faint : ink);
        p.setColor(group, QPalette::BrightText, AppColors::white);
        // The highlight is only a quarter opaque, so the text over it stays ink.
        p.setColor(group, QPalette::Highlight, selection());
        p.setColor(group, QPalette::HighlightedText, ink);
        p.setColor(group, QPalette::Link, primary);
        p.setColor(group, QPalette::LinkVisited, primary);
        p.setColor(group, QPalette::ToolTipBase, card);
        p.setColor(group, QPalette::ToolTipText, ink);
        p.setColor(group, QPalette::Light, card);
        p.setColor(group, QPalette::Midlight, surface);
        p.setColor(group, QPalette::Mid, border);
        p.setColor(group, QPalette::Dark, muted);
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 0x40));
    }
    return p;
}

QColor AppTheme::selection()
{
    return AppColors::primary.withOpacity(kSelectionOpacity);
}

// Light mode inverts the usual pairing, with ink behind card-coloured text; dark mode puts ink
// text on surface. snackBarText() branches on the same flag, so the two must change together or
// the text loses its contrast. The tooltip rule uses this pair as well.
QColor AppTheme::snackBarBackground()
{
    return ThemeService::isDark() ? AppColors::surface.color() : AppColors::ink.color();
}

QColor AppTheme::snackBarText()
{
    return ThemeService::isDark() ? AppColors::ink.color() : AppColors::card.color();
}

QColor AppTheme::switchThumb(bool on)
{
    return on ? AppColors::white.color() : AppColors::faint.color();
}

QColor AppTheme::switchTrack(bool on)
{
    return on ? AppColors::primary.color() : AppColors::surface.color();
}

QColor AppTheme::checkboxFill(bool checked)
{
    return checked ? AppColors::primary.color() : QColor(Qt::transparent);
}

QColor AppTheme::radio(bool selected)
{
    return selected ? AppColors::primary.color() : AppColors::faint.color();
}

// Each arg() call fills the lowest-numbered markers still left, so the calls follow the marker
// numbers and not the order in the text. In the field rules the first call fills %1 to %4, the
// next three %5 to %7 and the last %8 to %11; a marker added in between shifts the values after
// it.
QString AppTheme::styleSheet()
{
    const TextStyle body = AppTextStyles::style(TextRole::bodyMedium);
    const TextStyle label = AppTextStyles::style(TextRole::labelLarge);
    // A field both focused and in error matches several border rules; the one naming both
    // conditions is the most specific and gives the wide danger border. Qt matches the error
    // property when a widget is polished, so changing it on a visible field needs a repolish to
    // show.
    QString s;
    // Text fields.
    s += QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox, QComboBox {"
                        " background: %1; color: %2; border: %3 solid %4; border-radius: %5px;"
                        " padding: %6px %7px; selection-background-color: %8; selection-color: %2; }\n"
                        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QAbstractSpinBox:focus,"
                        " QComboBox:focus { border: %9 solid %10; }\n"
                        "QLineEdit[error=\"true\"], QTextEdit[error=\"true\"], QPlainTextEdit[error=\"true\"] {"
                        " border: %3 solid %11; }\n"
                        "QLineEdit[error=\"true\"]:focus, QTextEdit[error=\"true\"]:focus,"
                        " QPlainTextEdit[error=\"true\"]:focus { border: %9 solid %11; }\n")
             .arg(css(AppColors::card), css(AppColors::ink), px(kFieldBorder), css(AppColors::border))
             .arg(kFieldRadius)
             .arg(kFieldPaddingV)
             .arg(kFieldPaddingH)
             .arg(css(selection()), px(kFieldFocusBorder), css(AppColors::primary), css(AppColors::danger));
    // Menus, popups and pickers.
    s += QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; }\n"
                        "QMenu::item:selected { background: %5; }\n"
                        "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                        " selection-background-color: %5; selection-color: %2; }\n"
                        "QCalendarWidget QWidget { background: %1; color: %2; }\n")
             .arg(css(AppColors::card), css(AppColors::ink), css(AppColors::border))
             .arg(kMenuRadius)
             .arg(css(AppColors::tint));
    // Radio buttons; a check box's box and tick are drawn by AppStyle, since a style sheet's
    // indicator rule has no way to draw the tick.
    s += QStringLiteral(
             "QRadioButton::indicator { width: 18px; height: 18px; border: 2px solid %1;"
             " border-radius: 9px; background: transparent; }\n"
             "QRadioButton::indicator:checked { border-color: %2; background: qradialgradient("
             "cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 %2, stop:0.45 %2, stop:0.5 transparent); }\n")
             .arg(css(radio(false)), css(radio(true)));
    // Tabs, dividers, progress.
    s += QStringLiteral("QTabBar::tab { color: %1; background: transparent; padding: 10px 16px;"
                        " border-bottom: 1px solid %2; font-size: %5px; font-weight: %6; }\n"
                        "QTabBar::tab:selected { color: %3; border-bottom: 2px solid %3; }\n"
                        "QTabWidget::pane { border: none; border-top: 1px solid %2; }\n"
                        "QFrame[frameShape=\"4\"] { color: %2; background: %2; border: none; max-height: %4px; }\n"
                        "QFrame[frameShape=\"5\"] { color: %2; background: %2; border: none; max-width: %4px; }\n"
                        "QProgressBar { background: %7; border: none; border-radius: 3px; color: %8; }\n"
                        "QProgressBar::chunk { background: %3; border-radius: 3px; }\n")
             .arg(css(AppColors::muted), css(AppColors::border), css(AppColors::primary))
             .arg(kDividerThickness)
             .arg(label.font.pixelSize())
             .arg(label.font.weight())
             .arg(css(AppColors::surface), css(AppColors::ink));
    // Thin overlay-like scroll bars in the faint token, in place of the platform's boxed ones.
    s +=
        QStringLiteral("QScrollBar:vertical { width: 8px; background: transparent; margin: 2px; border: none; }\n"
                       "QScrollBar:horizontal { height: 8px; background: transparent; margin: 2px; border: none; }\n"
                       "QScrollBar::handle { background: %1; border-radius: 2px; min-height: 28px; min-width: 28px; }\n"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
            .arg(css(AppColors::faint.withOpacity(0.5)));
    // Tooltips read like the snack bar.
    s += QStringLiteral("QToolTip { background: %1; color: %2; border: none; font-size: %3px; }\n")
             .arg(css(snackBarBackground()), css(snackBarText()))
             .arg(body.font.pixelSize());
    return s;
}

// The values follow the order of ThemeData's fields; dark records the mode the colours were
// resolved for.
ThemeData AppTheme::light()
{
    return ThemeData{palette(), AppTextStyles::font(TextRole::bodyMedium), styleSheet(), ThemeService::isDark()};
}

void AppTheme::apply(QApplication& app)
{
    // Comes before light(), which asks for the body font: a family not loaded yet could resolve to
    // a fallback.
    AppFonts::ensureLoaded();
    // Installed once; the application owns it from then on.
    static QPointer<AppStyle> style;
    // The QPointer turns null when the application deletes the style, so a later QApplication in
    // the same process gets a new one instead of a dangling pointer.
    if (!style) {
        style = new AppStyle();
        QApplication::setStyle(style);
    }
    const ThemeData theme = light();
    QApplication::setFont(theme.font);
    QApplication::setPalette(theme.palette);
    app.setStyleSheet(theme.styleSheet);
}
