// The whole state of the repair intake and edit form: its fields, the rules that let a step be
// left, the request body, the save and its outcome, the client search, the device, brand and
// model choice, quick adds, fault presets, the warranty check of the picked client and the draft
// that keeps what was typed into a new repair. One instance per open form page, which builds it
// from the route's arguments, binds the step views to its fields and deletes it when it goes.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "core/storage/draft_slot.h"
#include "core/utils/json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class RepairLookups;

class RepairFormController : public Controller {
    Q_OBJECT
public:
    // How long the client search and the preset search wait after the last key, and the draft
    // after the last change; how long after closing the form the new repair's detail opens.
    static constexpr int kClientSearchMs = 320;
    static constexpr int kPresetSearchMs = 300;
    static constexpr int kDraftDelayMs = 500;
    static constexpr int kDetailDelayMs = 380;
    static constexpr int kLastStep = 3;

    // The route's argument map: "id" and "repair" for an edit, "client" to preselect a customer.
    struct Args {
        std::optional<int> id;
        std::optional<Json> repair;
        std::optional<Json> client;
        static Args from(const Json& routeArguments);
    };

    explicit RepairFormController(Args args, QObject* parent = nullptr);
    ~RepairFormController() override;


    // What the form asks the user, filled in by the page. Unset, a name counts as not given and
    // a question as answered no.
    struct Asks {
        // The quick-name dialog: its title and the muted line under it; none when cancelled.
        std::function<QCoro::Task<std::optional<QString>>(TextKey title, QString sub)> name;
        // A yes/no question without a title.
        std::function<QCoro::Task<bool>(TextKey text)> yesNo;
    };
    Asks ask;
    // Sends the photo of a repair just added (`uploadRepairPhoto` unless replaced); not awaited,
    // and its failure is its own business.
    std::function<void(int repairId, QString file)> uploadPhoto;

    const std::optional<int>& id() const { return id_; }
    const std::optional<Json>& repair() const { return repair_; }
    const std::optional<Json>& initialClient() const { return initialClient_; }
    bool isEdit() const { return id_.has_value(); }
    // The account's lookups; a fresh instance when the catalogue settings deleted the last one.
    RepairLookups* lookups();

    Obs<bool> loaded{false};
    Obs<std::optional<ApiException>> loadError;
    Obs<int> step{0};
    // The last step change went forward (the page slides by it).
    Obs<bool> forward{true};

    // Step 0: a picked client, or a new one typed in.
    Obs<bool> newClient{false};
    Obs<std::optional<Json>> client;
    Obs<QString> clientQuery;
    Obs<QList<Json>> clientResults;
    Obs<bool> searching{false};
    Obs<QString> clientName;
    Obs<QString> clientPhone;
    Obs<QString> clientAddress;
    Obs<QList<Json>> warrantyHits;
    Obs<std::optional<int>> warrantyOf;

    // Step 1.
    Obs<std::optional<Json>> device;
    Obs<QList<Json>> brands;
    Obs<bool> brandsLoading{false};
    Obs<std::optional<Json>> brand;
    Obs<QList<Json>> models;
    Obs<bool> modelsLoading{false};
    Obs<std::optional<Json>> model;

    // Step 2.
    Obs<QString> problem;
    Obs<QString> faultType;
    Obs<QStringList> extras;
    Obs<QString> pass;
    // Dot indices joined with ","; empty for none.
    Obs<QString> pattern;
    Obs<QString> serial;
    Obs<QString> plate;
    Obs<QString> vin;
    Obs<QString> mileage;
    // A picked photo file, sent after the repair is added.
    Obs<std::optional<QString>> photo;
    // The fault preset search box.
    Obs<QString> presetQuery;
    Obs<QList<Json>> presetResults;
    Obs<bool> presetsBusy{false};

    // Step 3: money texts as typed ("," reads as the decimal point).
    Obs<QString> total;
    Obs<QString> paid;
    Obs<QString> cost;
    Obs<std::optional<QDateTime>> dueAt;
    Obs<std::optional<int>> technician;
    Obs<QString> status{QStringLiteral("pending")};
    Obs<QString> notes;
    Obs<QString> payMethod{QStringLiteral("cash")};
    Obs<int> warrantyDays{0};

    // The messages of the last validation: field key ("client_name", "client_phone", "client",
    // "device", "brand", "due_at", "total", "paid", "cost") to the translation key of its text.
    Obs<QMap<QString, QString>> errors;
    Obs<bool> saving{false};
    // The form was filled from a draft: the page shows the draft bar.
    Obs<bool> restored{false};

    // The 14 text fields, in their fixed order.
    std::array<Obs<QString>*, 14> texts();

    const QString& requestId() const { return requestId_; }
    bool saved() const { return saved_; }
    bool restoring() const { return restoring_; }
    int searchSeq() const { return searchSeq_; }
    // Only a new repair drafts; the draft's name is fixed when the form is made.
    bool drafting() const { return !id_ && !repair_; }
    const DraftSlot& draftSlot() const { return draft_; }
    static QString draftNameFor(const Json& store, const Json& user);
    // Whether leaving would lose something worth keeping.
    bool dirty() const;

    // Loads the lookups and fills the form (run by the init hook); also the retry of the page's
    // error view.
    QCoro::Task<> load();
    // Validates the current step and moves one ahead, or saves on the last one.
    void next();
    // One step back; false at the first step.
    bool back();
    // Jumps to a step; going ahead validates the steps in between and stops at the first that fails.
    void goTo(int target);
    QCoro::Task<> save();

    // Each edit of the client search field: waits, then asks; only the newest search applies.
    void onClientQuery(const QString& text);
    void pickClient(const Json& client);
    // The client step's two segments, a picked customer or a new one; a switch clears every message.
    void setNewClient(bool on);
    // The search text goes to the phone when it looks like one, else to the name.
    void startNewClient();
    // The page calls this when the user edits a new-client field, so its message goes.
    void clearError(const QString& field);

    QCoro::Task<> pickDevice(Json device);
    QCoro::Task<> pickBrand(Json brand, std::optional<int> modelId = std::nullopt);
    // The picked model again clears it; gives the new model.
    std::optional<Json> pickModel(const Json& model);

    // Quick adds; an empty name asks for one (devices always do).
    QCoro::Task<> quickAddDevice();
    QCoro::Task<> quickAddBrand(QString name = {});
    QCoro::Task<> quickAddModel(QString name = {});
    // `list` is "fault" or "accessory".
    QCoro::Task<> quickAddList(QString list);
    void toggleExtra(const QString& name);

    // Each edit of the preset search box: waits, then asks; only the newest search applies.
    void onPresetQuery(const QString& text);
    // Empties the box after a preset was taken.
    void clearPresets();
    QCoro::Task<> applyPreset(Json preset);

    // Writes the draft now, or removes it when the form holds nothing worth keeping.
    void saveDraftNow();
    // The draft bar's "Start over".
    void discardDraft();

    // The request body of the save, in the service's order.
    Json payload() const;
    // A money text as the form reads it; none when a non-empty text is no number.
    static std::optional<double> readMoney(const QString& text);
    // A number as a money field shows it: 0 empty, whole numbers without decimals, else two.
    static QString moneyText(double value);
    static QString formatDue(const QDateTime& at);

protected:
    void onInit() override;
    void onClose() override;

private:
    bool validate_(int step);
    void fill_();
    QDateTime defaultDue_();
    QCoro::Task<> restoreDraft_();
    Json draftContent_() const;
    QCoro::Task<> loadBrands_(std::optional<int> selectId = std::nullopt, std::optional<int> modelId = std::nullopt);
    QCoro::Task<> checkWarranty_();
    QCoro::Task<> searchClients_(QString query);
    QCoro::Task<> searchPresets_(QString query);
    QCoro::Task<std::optional<QString>> askName_(TextKey title, QString sub);
    void draftLater_();
    void moveTo_(int target);

    std::optional<int> id_;
    std::optional<Json> repair_;
    std::optional<Json> initialClient_;
    QPointer<RepairLookups> lookups_;
    DraftSlot draft_;
    QString requestId_;
    bool saved_ = false;
    bool restoring_ = false;
    bool drafted_ = false; // this form restored or wrote the stored draft
    int searchSeq_ = 0;
    int presetSeq_ = 0;
    int brandsSeq_ = 0;
    int modelsSeq_ = 0;
    QString pendingQuery_;
    QTimer searchTimer_;
    QTimer presetTimer_;
    QTimer draftTimer_;
    std::vector<Subscription> workers_;
};
