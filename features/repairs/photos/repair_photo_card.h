// The photo card of a repair's detail: the photo in a 4:3 frame that opens the viewer, or a
// line saying there is none; with the right to edit, buttons to add or change it and to remove
// it. The card takes the repair's map as the detail shows it and never edits it: after a change
// it reports `changed`, and the detail reloads and gives it the new map.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/repairs/photos/repair_photo_controller.h"
#include "ui/kit/layout/app_card.h"

class AppButton;
class BusySpinner;
class CoverImage;
class GlyphButton;
class QHBoxLayout;
class TextLine;

class RepairPhotoCard : public AppCard {
    Q_OBJECT
public:
    explicit RepairPhotoCard(const Json& repair, QWidget* parent = nullptr);
    ~RepairPhotoCard() override;

    // Whether the detail shows the card for this repair at all.
    static bool visibleFor(const Json& repair);

    const RepairPhotoAccess& access() const { return access_; }
    RepairPhotoController* controller() const { return controller_.get(); }
    CoverImage* photo() const { return photo_; }
    AppButton* changeButton() const { return change_; }
    GlyphButton* removeButton() const { return remove_; }
    BusySpinner* spinner() const { return spinner_; }

    // Asks first, then removes the photo.
    QCoro::Task<> askRemove();

Q_SIGNALS:
    void changed();

private:
    QHBoxLayout* buildHead_();
    QWidget* buildPhoto_();
    QHBoxLayout* buildButtons_();
    void syncBusy_(bool busy);

    RepairPhotoAccess access_;
    OwnedController<RepairPhotoController> controller_;
    Subscription busySub_;
    CoverImage* photo_ = nullptr;
    AppButton* change_ = nullptr;
    GlyphButton* remove_ = nullptr;
    BusySpinner* spinner_ = nullptr;
};
