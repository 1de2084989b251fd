/*
 * Logs one error line that names the refused record and the reason.
 */
#include "sdk/records/record_parse.h"

#include "platform/log/log.h"

namespace bb::sdk_records::detail {

void LogRefusal(std::string_view record, std::string_view why) {
    log::Error("{}: refused SDK data ({})", record, why);
}

}  // namespace bb::sdk_records::detail
