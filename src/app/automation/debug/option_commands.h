#pragma once
// The debug options in the automation, through the same DebugOptions code the panel uses:
//   options              {"options": [{"name", "label", "category", "kind", "value", "min",
//                         "max"}, ...]} in declaration order; kind is float, bool, int,
//                         string or action; value is null for actions, min and max null
//                         where there is no range
//   option NAME          runs the action NAME
//   option NAME VALUE    sets the property NAME (the rest of the line is the value; "" is
//                        the empty text)
// A wrong name or value answers an error and changes nothing. Both answer an error until the
// game has loaded.
#include "app/automation/script_driver.h"

namespace bb::automation {

void AddOptionCommands(ScriptDriver& driver);

}  // namespace bb::automation
