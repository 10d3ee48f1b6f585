// One command line read and acted on.
#pragma once

namespace kerbo {

// Reads one line (waiting for it when `blocking` is non-zero) and handles it. Gives 1
// when a running search must stop ("stop", "quit", "go", a "ponderhit" that ends the
// search, or the end of input), else 0.
int uci_dispatch(int blocking);

// A "go" read while a search block runs stops that search as "stop" does and waits, its
// line kept and `go_waiting` set, until the block has answered: each "go" gets its own
// "bestmove", in order. Takes the waiting "go" into the search control and sets
// `go_pending`; gives 1, or 0 when none waits.
int start_waiting_go();

// The input reader's report of a line too long to be read, given how it began: the
// "info string" notice. A dropped "position" leaves no position, as a refused FEN does (the
// one before is no longer the interface's); any other dropped command changes nothing.
void uci_drop_long_line(const char* start);

}  // namespace kerbo
