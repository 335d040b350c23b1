// The sheet that imports a shared brand with all its models into one device: a search (its
// pause and its stale answers are the sheet's `BrandImport`), the brands found, each with its
// Import button, one import at a time. It closes with true after an import; dismissed, it gives
// nothing.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"
#include "features/settings/catalog/shared_catalog.h"

#include <QList>
#include <QWidget>

#include <vector>

class AppButton;
class AppTextField;
class BusySpinner;
class QStackedLayout;
class QVBoxLayout;
class TextLine;

class ImportSheet : public QWidget {
    Q_OBJECT
public:
    // `device` is the device's id as it arrived; `deviceName` goes into the title.
    ImportSheet(Json device, QString deviceName, QWidget* parent = nullptr);
    ~ImportSheet() override;

    BrandImport* search() const { return import_; }
    AppTextField* field() const { return field_; }
    TextLine* title() const { return title_; }
    // 0 the spinner, 1 "No results", 2 the brands.
    int shownState() const;
    // Each brand row's Import button, in order.
    const QList<AppButton*>& importButtons() const { return buttons_; }

private:
    void show_();
    void refreshButtons_();
    QWidget* row_(const SharedBrand& brand);

    BrandImport* import_;
    Obs<QString> text_;
    AppTextField* field_ = nullptr;
    TextLine* title_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QList<AppButton*> buttons_;
    QList<BusySpinner*> spinners_;
    QList<SharedBrand> shown_;
    std::vector<Subscription> subs_;
};
