#pragma once
// How many threads the software renderer may split a frame among.

namespace bb {

// The machine's cores, 1 to 8; 1 where the program has no threads (the browser build).
int BandThreadLimit();

}  // namespace bb
