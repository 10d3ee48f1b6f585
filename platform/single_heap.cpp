#include "platform/single_heap.h"

#include <malloc.h>

namespace kerbo::platform {

void keep_single_heap() {
#ifdef M_ARENA_MAX
  mallopt(M_ARENA_MAX, 1);  // a refusal leaves the allocator as it was
#endif
}

}  // namespace kerbo::platform
