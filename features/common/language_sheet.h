// The interface language: the compact pill on dark headers, the sheet that offers the five
// languages, and what a choice does (store it, switch every text and the reading direction,
// tell the service when someone is signed in). `ChoiceRow` is the row of this sheet and of the
// theme sheet.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class IconLabel;
class QHBoxLayout;
class QVBoxLayout;
class TextLine;

// The languages offered, in order, each with its own name.
const QList<QPair<QString, QString>>& kLanguages();

// The framework's current language, else the stored one.
QString currentLanguage();

// Applies a chosen language; nothing when it is the current one.
QCoro::Task<> applyLanguage(QString code);

QCoro::Task<> showLanguageSheet();

class LanguagePill : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 38;

    explicit LanguagePill(QWidget* parent = nullptr);

    // What the pill reads now ("AR", "TR", ...).
    QString shownCode() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One choice of a settings sheet: a rounded row, marked with a check when it is the current one.
class ChoiceRow : public QWidget {
    Q_OBJECT
public:
    ChoiceRow(const QString& title, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    void setLeading(TvIcon icon);
    void setSubtitle(const QString& text);
    // Shown at the end of a row that is not the current one.
    void setTrailingText(const QString& text);

    bool isSelected() const { return selected_; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selected_;
    std::function<void()> onTap_;
    QHBoxLayout* row_;
    QVBoxLayout* texts_;
    TextLine* title_;
    IconLabel* leading_ = nullptr;
    TextLine* trailing_ = nullptr;
};

// The content of a choice sheet: a bold title and the rows below it, which it takes over.
QWidget* choiceSheetContent(const QString& title, const QList<ChoiceRow*>& rows);
