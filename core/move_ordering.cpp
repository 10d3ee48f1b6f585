#include "core/move_ordering.h"

namespace kerbo {

// Until the ordering terms are in, every entry scores as a quiet move without history, so the
// lists keep their generation order.
void score_move(MoveListEntry* entry) { entry->score = 0; }

}  // namespace kerbo
