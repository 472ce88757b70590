/*
 * Reads one call's host parameters in order, filing integers by place and texts by ordinal.
 */
#include "contract/param_reading.h"

namespace tarnwick {

ReadParams::ReadParams(Parameters& in, size_t count, uint16_t textPlaces) {
    size_t texts = 0;
    for (size_t place = 0; place < count; ++place) {
        // With textPlaces 0b10, place 1 fills texts_[0] and leaves integers_[1] unset.
        if ((textPlaces >> place) & 1U) {
            texts_[texts++].assign(in.text());
        } else {
            integers_[place] = in.integer();
        }
    }
}

}  // namespace tarnwick
