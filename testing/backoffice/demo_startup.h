// The endpoints of start-up and notification polling: device registration, the unread poll and
// the server's own set-up report.
#pragma once

class DemoShop;

// Notifications live in the shop data under "notifications": {id, title, body, data, read, user_id}
// (an item without user_id belongs to every account). Registrations land under "devices".
void installPushEndpoints(DemoShop& shop);
// "health": the set-up steps under "health_steps" in the shop data, or an all-good default.
void installHealthEndpoint(DemoShop& shop);
