// The state behind one fault's sheet: the fault as the service sent it, the failure of the last
// load, and the shop's note form (editing, saving and its three texts). Admins and cashiers may
// change the note; a save that the service accepted changes the note shown at once, and one that
// failed keeps the form and what was typed.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/guide/guide_records.h"

#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

class FaultNoteController : public Controller {
    Q_OBJECT
public:
    static constexpr int kMaxNote = 2000;

    enum class Phase {
        Loading,
        Failed,
        Loaded
    };

    // Whether `role` may add or change the shop's note.
    static bool canNote(const QString& role);
    // A typed price as the note keeps it (a decimal comma read as a point); none when it is not one.
    static std::optional<double> priceOf(QString text);

    explicit FaultNoteController(int id, QObject* parent = nullptr);
    ~FaultNoteController() override;

    int id() const { return id_; }
    Obs<std::optional<GuideFault>> fault;
    Obs<std::exception_ptr> error;
    Obs<bool> editing{false};
    Obs<bool> saving{false};
    // The note form.
    Obs<QString> price;
    Obs<QString> minutes;
    Obs<QString> note;

    Phase phase() const;
    // For the signed-in account.
    bool canNote() const;
    bool hasNote() const { return fault.get() && fault.get()->my.has_value(); }

    // Opens the form filled from the saved note, whatever was typed before.
    void startEditing();
    // Leaves the form; its texts stay until it is opened again.
    void cancelEditing();

    QCoro::Task<> load();
    QCoro::Task<> save();

Q_SIGNALS:
    // A load started or ended.
    void changed();

protected:
    void onInit() override;

private:
    int id_;
    int generation_ = 0;
};
