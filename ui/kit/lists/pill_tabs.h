// A 40 px strip of pill-shaped filter tabs that scrolls sideways. `PillTabs<T>` maps values
// to pills; a tap reports the pill's value, also when it is already selected. Its labels are
// asked for again when the language changes.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>

class PillStrip;

struct PillSpec {
    QString label;
    std::optional<double> count;
    // The primary colour when absent.
    std::optional<TvColor> color;
    TvIcon icon;
};

class PillTabsBase : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kGap = 8;
    static constexpr int kLookMs = 280;

    explicit PillTabsBase(QWidget* parent = nullptr);

    void setPills(const QList<PillSpec>& pills, int selected);
    int selectedIndex() const;
    int pillCount() const;
    QString pillLabel(int index) const;
    // The count the pill shows, none when it shows none.
    std::optional<double> pillBadge(int index) const;
    // The pill's rectangle in the strip's coordinates (mirrored in right-to-left).
    QRect pillRect(int index) const;
    // The painted row of pills inside the scroll area.
    QWidget* strip() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void pillTapped(int index);

protected:
    void changeEvent(QEvent* event) override;
    // The labels in the current language.
    virtual void relabel_() {}

private:
    PillStrip* strip_;
};

template <class T>
class PillTabs : public PillTabsBase {
public:
    struct Options {
        std::function<std::optional<double>(const T&)> count;
        std::function<std::optional<TvColor>(const T&)> color;
        std::function<TvIcon(const T&)> icon;
    };

    PillTabs(QList<T> values, T selected, std::function<QString(const T&)> label,
             std::function<void(const T&)> onChanged, Options options = {}, QWidget* parent = nullptr)
        : PillTabsBase(parent),
          values_(std::move(values)),
          label_(std::move(label)),
          onChanged_(std::move(onChanged)),
          options_(std::move(options))
    {
        QObject::connect(this, &PillTabsBase::pillTapped, this, [this](int i) {
            if (onChanged_ && i >= 0 && i < values_.size())
                onChanged_(values_.at(i));
        });
        setSelected(std::move(selected));
    }

    // The owner keeps the selection: it sets it again after `onChanged`.
    void setSelected(T selected)
    {
        selected_ = std::move(selected);
        rebuild();
    }
    // Other pills (one shows or hides with its count); the selection stays.
    void setValues(QList<T> values)
    {
        values_ = std::move(values);
        rebuild();
    }
    const QList<T>& values() const { return values_; }
    // Counts, colours or labels changed.
    void rebuild()
    {
        QList<PillSpec> pills;
        int sel = -1;
        for (int i = 0; i < values_.size(); ++i) {
            const T& v = values_.at(i);
            PillSpec p;
            p.label = label_ ? label_(v) : QString();
            if (options_.count)
                p.count = options_.count(v);
            if (options_.color)
                p.color = options_.color(v);
            if (options_.icon)
                p.icon = options_.icon(v);
            if (v == selected_)
                sel = i;
            pills << p;
        }
        setPills(pills, sel);
    }
    const T& selected() const { return selected_; }

protected:
    void relabel_() override { rebuild(); }

private:
    QList<T> values_;
    T selected_{};
    std::function<QString(const T&)> label_;
    std::function<void(const T&)> onChanged_;
    Options options_;
};
