#pragma once
// Phone permissions by the last part of their platform names.
#include <cstdint>
#include <string_view>

enum class AndroidPermission : std::int32_t {
    ACCESS_COARSE_LOCATION, ACCESS_FINE_LOCATION, ADD_VOICEMAIL, BODY_SENSORS, CALL_PHONE, CAMERA,
    GET_ACCOUNTS, PROCESS_OUTGOING_CALLS, READ_CALENDAR, READ_CALL_LOG, READ_CONTACTS,
    READ_EXTERNAL_STORAGE, READ_PHONE_STATE, READ_SMS, RECEIVE_MMS, RECEIVE_SMS, RECEIVE_WAP_PUSH,
    RECORD_AUDIO, SEND_SMS, USE_SIP, WRITE_CALENDAR, WRITE_CALL_LOG, WRITE_CONTACTS,
    WRITE_EXTERNAL_STORAGE,
};

/// The member's name, e.g. "RECORD_AUDIO".
std::string_view MemberName(AndroidPermission permission);
