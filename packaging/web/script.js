// The development page's automation (never on the players' page): Module.ballbloomScript(line)
// answers an automation command as `--script` does, one line in, its JSON answers out.
Module["ballbloomScript"] = function (line) {
  return Module["ccall"]("bb_script", "string", ["string"], [String(line)]);
};
