/*
 * Turns an event id into the text that keys it on the bus. A value that matches no case leaves the
 * switch and becomes its digits, so 42 gives "42".
 */
#include "framework/core/events.h"

namespace bb {

std::string EventName(Events evt) {
    switch (evt) {
        case Events::OpenWindow:
            return "OpenWindow";
        case Events::OpenPopup:
            return "OpenPopup";
        case Events::OnPopupMoneyClosed:
            return "OnPopupMoneyClosed";
        case Events::OnClickTile:
            return "OnClickTile";
        case Events::OnShowMergeInfo:
            return "OnShowMergeInfo";
        case Events::UpdateFlower:
            return "UpdateFlower";
    }
    return std::to_string(static_cast<int>(evt));
}

}  // namespace bb
