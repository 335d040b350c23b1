// The state behind "/links": the shop's links and the suggested links of the last answer, the
// chosen category and the search text, and the lists the page shows, worked out from them on
// every change (the pinned links, the sections in the categories' order, the chips' counts).
// Loads are numbered and only the newest applies; a failed load keeps what was held.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/links/model/link_records.h"

#include <QList>
#include <QString>

#include <exception>

#include <qcoro/qcorotask.h>

class LinksController : public Controller {
    Q_OBJECT
public:
    struct Section {
        QString cat;
        QList<LinkItem> links;
    };

    explicit LinksController(QObject* parent = nullptr);
    ~LinksController() override;

    Obs<QList<LinkItem>> links;
    Obs<QList<LinkPreset>> presets;
    // On until the first load has ended; a later load leaves what is shown until it ends.
    Obs<bool> loading{true};
    Obs<std::exception_ptr> error;
    // Empty: every category.
    Obs<QString> category;
    Obs<QString> search;

    // Only while no category is chosen and nothing is searched.
    QList<LinkItem> pinned() const;
    // The categories with a matching link, in the fixed order; a link of an unknown `cat` under "other".
    QList<Section> sections() const;
    // The held links whose `cat` is exactly `cat`; the search does not change it.
    int count(const QString& cat) const;
    int total() const { return int(links.get().size()); }
    // The categories with a count above 0, in the fixed order.
    QStringList chipCategories() const;

    // A category's chip: chooses it, or shows every category when it was chosen already.
    void chooseCategory(const QString& cat);

    QCoro::Task<> load();
    // Tells the service the link was opened, without waiting, and opens its address; only web
    // addresses are opened, anything else is refused with a message.
    void open(const LinkItem& link);
    // Each reloads after the service has taken it; a refusal is told and nothing changes.
    QCoro::Task<bool> pin(int id);
    QCoro::Task<bool> remove(int id);
    QCoro::Task<bool> addPresets(QList<int> picked);

Q_SIGNALS:
    // A load started or ended, or the filter changed: what the page shows may differ.
    void changed();

protected:
    void onInit() override;

private:
    QCoro::Task<bool> post_(Json values);
    QString query_() const;

    int generation_ = 0;
};
