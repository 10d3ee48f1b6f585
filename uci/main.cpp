// Program entry: the UCI session from the handshake to "quit".
#include "uci/dispatcher.h"
#include "uci/handshake.h"
#include "uci/search_block.h"
#include "uci/search_control.h"

int main(int, char**) {
  using kerbo::search_control;
  kerbo::uci_handshake();
  if (search_control.quit_requested != 0) return 0;
  do {
    search_control.go_pending = 0;
    kerbo::uci_dispatch(1);
    if (search_control.go_pending != 0) kerbo::run_search_block();
  } while (search_control.quit_requested == 0);
  return 0;
}
