#include "core/search_flags.h"

namespace kerbo {

SearchFlags search_flags;

}  // namespace kerbo
