/*
 * Holds the one shared set of popup makers, empty until installed.
 */
#include "game/flow/controller/flow_popups.h"

namespace bb {

FlowPopups& FlowPopups::Installed() {
    static FlowPopups popups;
    return popups;
}

}  // namespace bb
