// What a search picker lists and how its search matches, without any widget.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// What a row shows before its text: painted into a box of `size` (rows are painted, not
// built from widgets, so that long lists stay light).
struct PickerLeading {
    QSize size;
    std::function<void(QPainter&, const QRectF&, Qt::LayoutDirection)> paint;

    // An icon of the icon font on a tinted round tile.
    static PickerLeading glyph(TvIcon icon, TvColor color = AppColors::primary, int size = 36);
    // A short text, such as a flag emoji or a currency sign, centred on a tinted round tile.
    static PickerLeading text(const QString& text, int size = 36);
};

// One row of a picker, apart from the value it stands for.
struct PickerRow {
    QString label;
    // Empty: no second line.
    QString subtitle{};
    std::optional<PickerLeading> leading{};
    // Matched by the search but never shown (a code, a phone number).
    QString code{};
};

// Whether a query (already trimmed) finds the row: its label, subtitle and code joined by
// single blanks and lower-cased hold the lower-cased query. The empty query finds all.
bool pickerMatches(const PickerRow& row, const QString& query);
// The indices of the rows the query finds, in their given order.
QList<int> filterPickerRows(const QList<PickerRow>& rows, const QString& query);

// The search box takes the focus on opening only from this many items on.
inline constexpr int kPickerFocusFrom = 13;
