// The state behind "/repairs/print": the repairs_print answer fetched once, the chosen layout
// (remembered for the next print), the PDF of the last layout built and the preview of the current
// one, and the print, share and WhatsApp actions. No widget here: the page shows what it holds; a
// failed action is told to the user as an error notice.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

#include <qcoro/qcorotask.h>

class PdfDocument;

// What the preview shows for `profile`: a spinner while it builds, the pages, or the build's error.
struct RepairPrintPreview {
    enum class State {
        Idle,
        Building,
        Ready,
        Failed
    };
    State state = State::Idle;
    QString profile;
    std::shared_ptr<const PdfDocument> document;
    QString error;

    bool operator==(const RepairPrintPreview&) const = default;
};

class RepairPrintController : public Controller {
    Q_OBJECT
public:
    enum class Phase {
        Loading,
        Failed,
        Loaded
    };

    // The three layouts, in the order the page offers them.
    static const QStringList& layouts();
    // The stored layout, "regular" when it is none of the three.
    static QString validLayout(const QString& stored);
    // The paper size of `profile` from the answer's settings of that layout only: "58 × 40 mm",
    // "80 mm" for a roll, empty without a width.
    static QString paperLabel(const Json& data, const QString& profile);

    explicit RepairPrintController(qint64 id, QObject* parent = nullptr);
    ~RepairPrintController() override;

    qint64 id() const { return id_; }
    Obs<Phase> phase{Phase::Loading};
    Obs<QString> profile;
    // A print or share runs.
    Obs<bool> busy{false};
    Obs<RepairPrintPreview> preview;

    // The answer; null until it is loaded.
    const Json& data() const { return data_; }
    // The failure of the last load, null while none is held.
    std::exception_ptr error() const { return error_; }
    QString track() const;
    QString paperLabel() const { return paperLabel(data_, profile.get()); }
    // "tolvaren_<track, or the id>_<layout>.pdf".
    QString fileName() const;
    // How many documents were built so far.
    int builds() const { return builds_; }

    // Makes `layout` the chosen one and stores it at once; rebuilds the preview when it changed.
    void choose(const QString& layout);

    QCoro::Task<> load();
    // The document of the current layout: the one built last when it was built for this layout.
    // Throws PdfBuildError when it cannot be made.
    QCoro::Task<std::shared_ptr<const PdfDocument>> pdf();
    QCoro::Task<QByteArray> pdfBytes();
    QCoro::Task<> refreshPreview();

    QCoro::Task<> print();
    QCoro::Task<> share();
    QCoro::Task<> whatsapp();

private:
    QCoro::Task<> act_(bool printing);

    qint64 id_ = 0;
    Json data_;
    std::exception_ptr error_;
    int loadGen_ = 0;
    int previewGen_ = 0;
    int builds_ = 0;
    // The last document built and the layout it was built for; its bytes once asked for.
    std::shared_ptr<const PdfDocument> doc_;
    QString docProfile_;
    QByteArray bytes_;
};
