// The frame of the full-screen notices that stop the application (a required update,
// maintenance): the dark aurora background and, centred on it, a scrollable column at most
// 420 pixels wide that starts with the white logo. On its first show the logo scales in and
// the items fade in and rise a little, one after the other.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AppLogo;
class QScrollArea;
class QVBoxLayout;
class StaggerEffect;
class TextLine;

class NoticeColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    static constexpr int kLogoSize = 72;
    static constexpr int kLogoMs = 600;
    static constexpr int kItemMs = 400;
    static constexpr int kStepMs = 80;
    static constexpr int kRisePx = 16;

    explicit NoticeColumn(QWidget* parent = nullptr);

    // Appends `item` (taken over) `gapBefore` pixels below the previous one.
    void addItem(QWidget* item, int gapBefore);

    // The pieces the notices are made of, in the look of the dark screens.
    static TextLine* title(const UiText& text);
    static TextLine* paragraph(const UiText& text);
    static TextLine* note(const UiText& text);

    AppLogo* logo() const { return logo_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* column() const { return column_; }
    // The entrance while it plays, else null.
    StaggerEffect* entrance() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppLogo* logo_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* items_ = nullptr;
    QList<QPointer<QWidget>> order_;
    QPointer<StaggerEffect> entrance_;
    bool played_ = false;
};
