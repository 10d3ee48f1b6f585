#include "uci/search_control.h"

namespace kerbo {

SearchControl search_control;

}  // namespace kerbo
