// Repair tickets: the list with its filters and tab counts, and one ticket in full.
//
// The seed keeps each ticket as the shop stored it ("repairs": ids of the customer, the technician and the
// device, amounts, dates, the status history, the parts booked); what the service works out (customer and
// technician maps, money left to pay, the status text in the caller's language, overdue, warranty, tracking
// and WhatsApp links) is made per request here. Seed dates are moved by the days between
// "repairs_dates_as_of" and today, so that the demo shop always looks current.
#pragma once

#include <QDateTime>

#include "testing/backoffice/demo_shop.h"

// For other endpoints that show tickets (printouts, customer files).
class DemoRepairs {
public:
    // The stored ticket of that branch; null when there is none.
    static Json stored(const DemoShop& shop, int sCode, int id);
    // The ticket as the service shows it to `session` (the "repair" of repairs_detail).
    static Json ticket(const DemoShop& shop, const Json& stored, const HttpRequest& request,
                       const DemoSession& session);
    // The ticket as a row of repairs_list for `session`, as every repair list shows it.
    static Json row(const DemoShop& shop, const Json& stored, const HttpRequest& request, const DemoSession& session);
    // The ticket's prepared WhatsApp messages (the "whatsapp" of repairs_detail).
    static Json whatsapp(const DemoShop& shop, const Json& stored, const HttpRequest& request,
                         const DemoSession& session);
    // A stored amount as PHP reads it (a number, or a text that reads as one; else 0).
    static double amountOf(const Json& object, const char* key);
    // An amount as the service sends it: in cents, whole amounts as integers.
    static Json money(double value);
    // The stored ticket itself, to change; null when there is none.
    static Json* storedRef(DemoShop& shop, int sCode, int id);
    // Whether `session` may change the ticket: the edit right, and for staff only their own or an
    // unassigned ticket (the owner changes any).
    static bool canEdit(const DemoShop& shop, const Json& stored, const DemoSession& session);
    // How many days the seed's dates are shown moved towards today.
    static qint64 shiftDays(const DemoShop& shop);
    // A time shown now as the seed's times are stored: moved back by as many days as the seed's
    // dates are shown moved to today.
    static QString storedTime(const DemoShop& shop, const QDateTime& shown);
};
