// Target and maximum time of a clock-controlled search.
#pragma once

#include <cstdint>

namespace kerbo {

// usable: the own remaining time less the safety reserve, in ms.
// Both set target_time and max_time of the search control.
void time_alloc_movestogo(uint32_t moves_to_go, uint32_t usable);
void time_alloc_sudden_death(uint32_t usable, uint32_t increment);

}  // namespace kerbo
