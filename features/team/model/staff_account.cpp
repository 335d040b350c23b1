/*
 * Reads one service row into a StaffAccount and turns the stored id into an int on request.
 */
#include "features/team/model/staff_account.h"

#include "core/utils/json_read.h"

StaffAccount StaffAccount::from(const Json& row)
{
    StaffAccount a;
    // A row that is no object, or has no "u_id", leaves the id null.
    a.id = row.is_object() && row.contains("u_id") ? row["u_id"] : Json();
    a.name = JsonRead::str(row, "u_name");
    a.email = JsonRead::str(row, "u_email");
    a.phone = JsonRead::str(row, "u_phone");
    a.role = JsonRead::str(row, "u_role");
    a.status = JsonRead::str(row, "u_status");
    a.photoUrl = JsonRead::str(row, "photo_url");
    a.isMe = JsonRead::boolv(row, "is_me");
    a.canEnter = JsonRead::boolv(row, "can_enter");
    return a;
}

int StaffAccount::number() const
{
    // The id is wrapped in a one-key object because intv() looks its value up by key.
    return int(JsonRead::intv(Json{{"id", id}}, "id"));
}
