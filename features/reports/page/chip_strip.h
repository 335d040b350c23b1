// A row of choice chips that scrolls sideways when it does not fit, with a plain wheel too. The
// owner gives the keys with their labels and icons and hears of taps; the strip only shows which
// key is chosen.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/buttons/choice_chip.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QHBoxLayout;

class ChipStrip : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kGap = 8;

    struct Chip {
        QString key;
        UiText label;
        std::optional<TvIcon> icon;
    };

    ChipStrip(ChoiceChip::Colors colors, std::function<void(const QString&)> onTap, QWidget* parent = nullptr);

    // Chips are made again only when the keys change, so that a choice or new labels keep the
    // row's scroll position.
    void setChips(const QList<Chip>& chips, const QString& selected);
    QStringList keys() const;
    ChoiceChip* chip(const QString& key) const;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    ChoiceChip::Colors colors_;
    std::function<void(const QString&)> onTap_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QList<QPointer<ChoiceChip>> chips_;
    QStringList shownKeys_;
    QStringList shownLabels_;
};
