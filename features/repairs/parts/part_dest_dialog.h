// Where a part taken off a repair goes: back to stock, written off as damaged, or back to a
// supplier (when the service allows it), with an optional note. The dialog closes with the
// destination, or with none when cancelled.
#pragma once

#include "features/repairs/parts/repair_part_records.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AppTextField;
class QVBoxLayout;
class RepairPartsController;

class PartDestDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kNoteMax = 200;

    explicit PartDestDialog(const PartReturnOptions& options, QWidget* parent = nullptr);

    const PartDestinationChoice& choice() const { return choice_; }
    void choose(const QString& dest);
    void chooseSupplier(int id);
    // Closes with the destination, or toasts "choose the supplier" and stays open.
    void confirm();
    AppTextField* note() const { return note_; }

    QSize sizeHint() const override;
    // As tall as the content wants, so the choices show whole wherever the window has room.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QWidget* buildContent_(const PartReturnOptions& options);
    QWidget* buildButtons_();
    void rebuild_();
    // The frame around the dialog takes the new height.
    void replace_();
    void replaceNow_();

    PartDestinationChoice choice_;
    QWidget* title_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* buttons_ = nullptr;
    QVBoxLayout* choices_ = nullptr;
    AppTextField* note_ = nullptr;
};

// Asks the service where the line may go, then the user; none when the options cannot be loaded
// (toasted) or the user cancelled.
QCoro::Task<std::optional<PartDestination>> askPartDestination(RepairPartsController* parts, BookedPart line);
