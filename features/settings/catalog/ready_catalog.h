// The ready-made catalogue of a kind of shop ("catalog_ready") and what the page holds of it: the
// shop types and the ones saved, the types ticked in step 1, the tree of the type shown with what
// the shop already has, the search, the brand cards opened, and the models and brands picked for
// import. Worked out without a widget; the page only shows it.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct ReadyType {
    QString key;
    QString label;
    // The address of its picture; empty for none.
    QString icon;

    static ReadyType from(const Json& type);
};

struct ReadyModel {
    int id = 0; // tm_id
    QString name;
    QString low;
    // The shop already has it.
    bool have = false;
};

struct ReadyBrand {
    int id = 0; // tb_id
    QString name;
    QString low;
    bool have = false;
    QList<ReadyModel> models;

    // The models the shop lacks, in answer order.
    QList<int> newModels() const;
    // The first character in capitals, "?" for no name.
    QString letter() const;
};

struct ReadyDevice {
    QString name;
    bool have = false;
    QList<ReadyBrand> brands;
};

struct ReadyAnswer {
    QList<ReadyType> types;
    QStringList mine;
    QString type;
    QList<ReadyDevice> tree;

    static ReadyAnswer from(const Json& answer);
};

class ReadyState {
public:
    // n models in all, k of them new, p of the new ones picked: over all the brand's models, also
    // those the search hides.
    struct Counts {
        int n = 0;
        int k = 0;
        int p = 0;
    };
    enum class AllBox {
        none,   // no box: nothing new to pick
        empty,  // p = 0
        mixed,  // 0 < p < k
        ticked, // p = k
    };

    QList<ReadyType> types;
    QStringList mine;
    // Step 1's ticks, in the order ticked.
    QStringList selected;
    QString current;
    QList<ReadyDevice> tree;
    // Each in the order picked.
    QList<int> pickedModels;
    QList<int> pickedBrands;
    QSet<int> openBrands;
    QString query;

    // A load's answer: everything it holds, the ticks set to the saved types, the picks and the
    // opened cards emptied. The search stays.
    void apply(const ReadyAnswer& answer);

    // Digits made Latin, then lower-cased: what the search compares.
    static QString low(const QString& text);
    void setQuery(const QString& text);

    void toggleType(const QString& key);
    // The ticks differ from the saved types (as sets).
    bool canSaveTypes() const;
    // Step 2's chips: the saved types first, then the others, each group in answer order.
    QList<ReadyType> chipOrder() const;

    // The brand shows for the search: by its own name or by a model's.
    bool passes(const ReadyBrand& brand) const;
    // The model's chip shows in its open card: no search, or the brand's or the model's name holds it.
    bool matches(const ReadyBrand& brand, const ReadyModel& model) const;
    bool isOpen(const ReadyBrand& brand) const;
    Counts counts(const ReadyBrand& brand) const;
    AllBox allBox(const ReadyBrand& brand) const;
    bool isPicked(const ReadyModel& model) const { return pickedModels.contains(model.id); }

    // A tap on the card's header: open or closed, for a brand with models.
    void toggleOpen(const ReadyBrand& brand);
    // "All": every new model unpicked when all are picked, else all picked and the card opened.
    void tapAll(const ReadyBrand& brand);
    // A model chip; a model the shop has is not picked.
    void toggleModel(const ReadyModel& model);
    // The box of a brand without models.
    void toggleBrand(const ReadyBrand& brand);

    int pickedCount() const { return int(pickedModels.size() + pickedBrands.size()); }
};
