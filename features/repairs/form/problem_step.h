// Step 2 of the intake form: what is wrong and what came with the device. Fault presets to
// search, the problem text, the fault guide's suggestions, the fault type and accessories as
// chips, the device password, the screen-lock pattern and a folding block of identifiers. Each
// block shows as the shop's field settings say.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/ui_text.h"
#include "ui/kit/buttons/choice_chip.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class AppTextField;
class BusySpinner;
class GuideSuggest;
class PatternInput;
class QVBoxLayout;
class Rebuilt;
class RepairFormController;
class RepairLookups;
class TextButton;

class ProblemStep : public QWidget {
    Q_OBJECT
public:
    explicit ProblemStep(RepairFormController& c, QWidget* parent = nullptr);
    ~ProblemStep() override;

    AppTextField* problemField() const { return problem_; }
    AppTextField* passField() const { return pass_; }
    PatternInput* patternInput() const { return pattern_; }
    // The preset results, the fault-type chips and the accessory chips live in these.
    Rebuilt* presetRows() const { return presets_; }
    Rebuilt* faultChips() const { return faults_; }
    Rebuilt* extraChips() const { return extras_; }
    QWidget* moreBlock() const { return moreBlock_; }
    TextButton* moreButton() const { return more_; }

private:
    void buildPresets_(QVBoxLayout* column);
    void buildProblem_(QVBoxLayout* column);
    void buildPhoto_(QVBoxLayout* column);
    void buildFaults_(QVBoxLayout* column);
    void buildExtras_(QVBoxLayout* column);
    AppTextField* buildPass_();
    void buildPattern_(QVBoxLayout* column);
    void buildMore_(QVBoxLayout* column, const RepairLookups& lookups);
    void showPresets_();
    void showFaults_();
    void showExtras_();
    QWidget* chipFlow_(QWidget* parent, const QStringList& names, ChoiceChip::Kind kind,
                       const std::function<bool(const QString&)>& selected,
                       const std::function<void(const QString&)>& tapped, const TextKey& addLabel, const QString& list);
    void setMore_(bool open);

    RepairFormController& c_;
    AppTextField* problem_ = nullptr;
    AppTextField* pass_ = nullptr;
    PatternInput* pattern_ = nullptr;
    GuideSuggest* guide_ = nullptr;
    Rebuilt* presets_ = nullptr;
    BusySpinner* presetSpinner_ = nullptr;
    Rebuilt* faults_ = nullptr;
    Rebuilt* extras_ = nullptr;
    QWidget* moreBlock_ = nullptr;
    TextButton* more_ = nullptr;
    bool open_ = false;
    std::vector<Subscription> subs_;
};
