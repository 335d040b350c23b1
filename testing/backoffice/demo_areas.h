// The back office's endpoint areas, one line each. An area `X` is one file, demo_<x>.cpp, whose
// `void installX(DemoShop&)` registers its endpoints on the demo shop (through get() and post(), so
// that the shop's rules apply to them); the demo shop installs the areas in this order. A new area
// adds its file and its line here, nothing else.
#pragma once

// Keeps the area names in one macro that applies whatever macro it is given to each name in turn,
// so declarations and any other per-area code can come from the same list. Below, it is expanded
// once to declare the install functions: AREA(Auth) becomes void installAuth(DemoShop& shop). The
// names are pasted into identifiers, so their spelling and capitals must match the functions
// exactly. Each line but the last ends in a backslash; an area added at the end needs one on the
// line before it, and a // comment inside the list would swallow the lines that follow.
#define TV_DEMO_AREAS(AREA)                                                                                            \
    AREA(Auth)                                                                                                         \
    AREA(Customers)                                                                                                    \
    AREA(Push)                                                                                                         \
    AREA(Links)                                                                                                        \
    AREA(Health)                                                                                                       \
    AREA(RepairsPrint)                                                                                                 \
    AREA(Signup)                                                                                                       \
    AREA(Site)                                                                                                         \
    AREA(UserPhoto)                                                                                                    \
    AREA(Repairs)                                                                                                      \
    AREA(Guide)                                                                                                        \
    AREA(RepairForm)                                                                                                   \
    AREA(RepairStatus)                                                                                                 \
    AREA(RepairPhoto)                                                                                                  \
    AREA(RepairParts)                                                                                                  \
    AREA(RepairDetail)                                                                                                 \
    AREA(Parts)                                                                                                        \
    AREA(FormSettings)                                                                                                 \
    AREA(Expenses)                                                                                                     \
    AREA(Dashboard)                                                                                                    \
    AREA(Hr)                                                                                                           \
    AREA(Catalogue)                                                                                                    \
    AREA(Invoices)                                                                                                     \
    AREA(Reports)                                                                                                      \
    AREA(Settings)                                                                                                     \
    AREA(Scan)                                                                                                         \
    AREA(Team)                                                                                                         \
    AREA(Debts)                                                                                                        \
    AREA(Account)                                                                                                      \
    AREA(Sales)                                                                                                        \
    AREA(Trading)

// A forward declaration is enough, since the functions take the shop by reference; the areas
// include demo_shop.h themselves.
class DemoShop;

// The semicolon belongs to this helper because the list puts nothing between its entries. An
// expansion that needs commas or other separators must bring them in its own macro.
#define TV_DEMO_AREA_DECLARATION(area) void install##area(DemoShop& shop);
// A name without a matching function still compiles here and fails at link time once something
// calls it. A name listed twice also passes, as C++ allows a function to be declared again. The
// helper is undefined right after use, while TV_DEMO_AREAS stays defined for files that include
// this one.
TV_DEMO_AREAS(TV_DEMO_AREA_DECLARATION)
#undef TV_DEMO_AREA_DECLARATION
