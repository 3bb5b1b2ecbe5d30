/*
 * Names a permission by using its enum value as an index into a table.
 */
#include "game/platform/AndroidPermission.h"

#include <array>

std::string_view MemberName(AndroidPermission permission) {
    // Must keep the enum's order: RECORD_AUDIO has value 17 and is names[17].
    static constexpr std::array<std::string_view, 24> names{
        "ACCESS_COARSE_LOCATION", "ACCESS_FINE_LOCATION", "ADD_VOICEMAIL", "BODY_SENSORS", "CALL_PHONE", "CAMERA",
        "GET_ACCOUNTS", "PROCESS_OUTGOING_CALLS", "READ_CALENDAR", "READ_CALL_LOG", "READ_CONTACTS",
        "READ_EXTERNAL_STORAGE", "READ_PHONE_STATE", "READ_SMS", "RECEIVE_MMS", "RECEIVE_SMS", "RECEIVE_WAP_PUSH",
        "RECORD_AUDIO", "SEND_SMS", "USE_SIP", "WRITE_CALENDAR", "WRITE_CALL_LOG", "WRITE_CONTACTS",
        "WRITE_EXTERNAL_STORAGE",
    };
    // A value outside the enum throws std::out_of_range here.
    return names.at(static_cast<std::size_t>(permission));
}
