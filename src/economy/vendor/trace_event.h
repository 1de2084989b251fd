#pragma once
// The rules hub's analytics events. The event name sent is the member name in lower case.
namespace bb {

enum class TraceEvent {
    Redpacket_combine = 0,
    Redpacket_target = 1,
    Redpacket_lucky = 2,
    Props_pop = 3,
    Click_icon = 4,
    Withdraw_page = 5,
    Redpacket_get_noads = 6,
    Redpacket_get_ads = 7,
    Target_finish = 8,
    red_float_show = 9,
};

// "redpacket_combine", ..., "red_float_show".
const char* TraceEventName(TraceEvent event);

}  // namespace bb
