/*
 * Stores the node count before the periodic report reads it, then handles input before the limits.
 */
#include "uci/stop_rules.h"

#include "uci/dispatcher.h"
#include "uci/search_reports.h"

namespace kerbo {

int search_poll(uint64_t node_count) {
  search_control.nodes = node_count;
  report_periodic_lines();
  if (uci_dispatch(0)) return 1;
  return poll_limit_rule(search_control, node_count, search_elapsed());
}

}  // namespace kerbo
