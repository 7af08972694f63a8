/*
 * Clears filled and more before asking the loader, so without one the output stops asking.
 */
#include "audio/DSPInterfaceOut.h"

namespace korvel {

void DSPInterfaceOut::LoadBuffer(uint8_t* data, int capacity, int& filled, bool& more) {
    filled = 0;
    more = false;
    if (loader_) loader_(data, capacity, filled, more);
}

} // namespace korvel
