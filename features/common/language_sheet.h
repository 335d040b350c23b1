// The interface language: the compact pill on dark headers, the sheet that offers the five
// languages, and what a choice does (store it, switch every text and the reading direction,
// tell the service when someone is signed in). Its rows are the kit's `ChoiceRow`.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

// The languages offered, in order, each with its own name.
const QList<QPair<QString, QString>>& kLanguages();
// The language's own name from that table; empty for a code it does not hold.
QString languageName(const QString& code);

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
