// The shop's print settings as one record, edited in place: three layout profiles ("regular",
// "thermal", "label") and the scanner's settings ("scan"). The record is kept as the service sent
// it, keys in their order and numbers as written, so that whatever the page does not edit goes
// back unchanged; a profile the record lacks edits as empty and is added only once changed. The
// title and footer inputs belong to the shown tab and go into its profile on a tab switch and on
// save.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

#include <qcoro/qcorotask.h>

// One slider of a profile's layout: its key, its range and its number of steps.
struct PrintSlider {
    const char* key;
    double min;
    double max;
    int steps;
    // Shown while the key is absent or not above 0; 0 for none (the range's nearest end shows).
    double unset = 0;

    double step() const { return (max - min) / steps; }
    bool percent() const;
};

struct PaperGroup {
    QString group;
    QStringList papers;

    bool operator==(const PaperGroup&) const = default;
};

struct FieldGroup {
    QString group;
    QStringList fields;

    bool operator==(const FieldGroup&) const = default;
};

class PrintSettingsEditor : public Controller {
    Q_OBJECT
public:
    static const QStringList& profiles();
    static const QStringList& tabs();
    static const QList<PrintSlider>& sliders();
    static constexpr int kMaxCopies = 10;
    // A number as a chip or a slider shows it: no decimals when whole, else one.
    static QString shortNumber(double value);
    // The chip text of a paper that is not "custom": 50×30, or 80 mm for a roll.
    static QString paperText(const Json& paper);

    explicit PrintSettingsEditor(QObject* parent = nullptr);
    ~PrintSettingsEditor() override;

    Obs<bool> loaded{false};
    Obs<std::exception_ptr> error;
    Obs<QString> tab{QStringLiteral("regular")};
    Obs<bool> saving{false};
    Obs<bool> dirty{false};
    // The shown profile's title and footer inputs.
    Obs<QString> titleText;
    Obs<QString> footerText;
    // Raised by every change of the record, for the views that show it.
    Obs<int> revision{0};

    const Json& settings() const { return settings_; }
    const Json& papers() const { return papers_; }
    // The papers by group, in the order roll, label, sheet, custom; empty groups left out.
    QList<PaperGroup> paperGroups() const;
    // The fields by group, groups in the order of their first field.
    QList<FieldGroup> fieldGroups() const;
    QString fieldLabel(const QString& key) const;
    bool onProfile() const;

    // The shown profile; an empty object when the record lacks it.
    Json profile() const;
    QString paper() const;
    void choosePaper(const QString& key);
    double number(const char* key) const;
    void setNumber(const char* key, double value);
    QString orientation() const;
    void setOrientation(const QString& orientation);
    // The slider's position (0..steps) and the value it shows.
    int sliderIndex(const PrintSlider& slider) const;
    double sliderValue(const PrintSlider& slider) const;
    void moveSlider(const PrintSlider& slider, int index);
    int copies() const;
    void stepCopies(int by);
    bool fieldOn(const QString& key) const;
    void setField(const QString& key, bool on);

    QString scanAction() const;
    void setScanAction(const QString& action);
    bool scanFlag(const char* key) const;
    void setScanFlag(const char* key, bool on);

    void switchTab(const QString& tab);
    // The user typed in the title or footer input: the texts go into the profile later.
    void typed();

    QCoro::Task<> load();
    QCoro::Task<> save();

protected:
    void onInit() override;

private:
    Json section_(const QString& name) const;
    void write_(const QString& section, const char* key, Json value);
    void carryTexts_();
    void fillTexts_();

    Json settings_ = Json::object();
    Json papers_ = Json::object();
    Json fields_ = Json::object();
    int generation_ = 0;
    int edits_ = 0;
};
