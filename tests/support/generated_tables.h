// The generated tables (tablebase_generator.h) registered with the kit in the test
// program itself, read through the engine's probe.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/board.h"
#include "core/engine.h"
#include "core/tablebase_wrapper.h"
#include "support/position_loader.h"
#include "support/tablebase_generator.h"
#include "tbkit/tablebase_kit.h"

namespace kerbo::testing {

class GeneratedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(tbkit::kit_init(generated_tablebase_dir().c_str()), 0);
    block_.assign(1 << 16, 0);
    ASSERT_NE(tbkit::kit_set_cache(block_.data(), block_.size()), 0);
  }
  void TearDown() override {  // the kit keeps no block of a finished test
    tbkit::kit_set_cache(nullptr, 0);
    tbkit::kit_init("");
  }

 public:
  // What the tables hold for the position on the engine's board with side to move, as
  // the probe's score tells it.
  static TableOutcome outcome(int side) {
    const Score s = tablebase.tablebase_probe(side);
    if (s == kNoTablebaseResult) return {TableOutcome::none, 0};
    if (s == 0) return {TableOutcome::draw, 0};
    if (s > 0) return {TableOutcome::win, (30002 - s) / 2};
    return {TableOutcome::loss, (s + 30000) / 2};
  }

  // The same for a FEN.
  static TableOutcome outcome(const char* fen) { return outcome(load_fen(fen)); }

 private:
  std::vector<unsigned char> block_;
};

inline std::string outcome_text(TableOutcome o) {
  switch (o.kind) {
    case TableOutcome::draw: return "draw";
    case TableOutcome::win: return "win in " + std::to_string(o.moves);
    case TableOutcome::loss: return "loss in " + std::to_string(o.moves);
    case TableOutcome::none: break;
  }
  return "none";
}

}  // namespace kerbo::testing
