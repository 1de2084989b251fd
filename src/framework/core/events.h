#pragma once
// The game's event ids. On the bus an id is always keyed by its member name.
#include <string>
#include <string_view>

namespace bb {

enum class Events {
    OpenWindow = 0,          // payload: the window
    OpenPopup = 1,           // payload: the popup
    OnPopupMoneyClosed = 2,  // no payload
    OnClickTile = 3,         // payload: the touched tile's model
    OnShowMergeInfo = 4,     // no payload
    UpdateFlower = 5,        // payload: the new flower count (int)
};

// The member name; a value without a member is keyed by its decimal digits.
std::string EventName(Events evt);

}  // namespace bb
