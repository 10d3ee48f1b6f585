// One command line read and acted on.
#pragma once

namespace kerbo {

// Reads one line (waiting for it when `blocking` is non-zero) and handles it. Gives 1
// when a running search must stop ("stop", "quit", "go", a "ponderhit" that ends the
// search, or the end of input), else 0.
int uci_dispatch(int blocking);

}  // namespace kerbo
