/*
 * Fills the shared position key tables from an additive generator with a fixed seed, which makes
 * the keys repeatable. build_zobrist_keys has to run before the tables are used, and the order of
 * its draws decides the values, so a draw added or moved changes the keys after it.
 */
#include "core/zobrist.h"

namespace kerbo {

ZobristTables zobrist;

namespace {

constexpr uint32_t kSeed[55] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
    0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
    0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
    0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
    0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
    0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
    0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,
};

constinit AdditiveRandom generator;
constinit bool keys_built = false;

uint64_t next_key() {
  // Separate statements fix which draw becomes the low word; two calls in one expression could run
  // in either order.
  const uint64_t low = next_random();
  const uint64_t high = next_random();
  return low | (high << 32);
}

}  // namespace

uint32_t AdditiveRandom::next() {
  if (first_use) {
    for (int i = 0; i < 55; ++i) state[i] = kSeed[i];
    j = 23;
    k = 54;
    first_use = 0;
  }
  state[k] += state[j];
  const uint32_t result = state[k];
  // The indices wrap at different times: the first call adds state[23] to state[54], the 25th adds
  // state[54] to state[30].
  if (--j < 0) j = 54;
  if (--k < 0) k = 54;
  return result;
}

uint32_t next_random() { return generator.next(); }

void build_zobrist_keys() {
  // Another run would draw from the advanced generator and replace keys already in use.
  if (keys_built) return;
  keys_built = true;

  for (auto& code_keys : zobrist.piece_keys)
    for (auto& key : code_keys) key = next_key();

  // Base keys per right in the order 1, 2, 4, 8; a rights value keys the rights it lacks.
  uint64_t base[4];
  for (auto& key : base) key = next_key();
  for (uint32_t rights = 0; rights < 16; ++rights) {
    uint64_t key = 0;
    // Rights 15 lack nothing and get key 0; rights 5 lack 2 and 8 and get base[1] ^ base[3].
    for (int bit = 0; bit < 4; ++bit)
      if (!(rights & (1u << bit))) key ^= base[bit];
    zobrist.castle_keys[rights] = key;
  }

  for (auto& key : zobrist.ep_keys) key = next_key();

  // The builds without pawn keys draw nothing more.
  for (int s = 0; s < 64; ++s) {
    if constexpr (kHasPawnKeys) {
      zobrist.pawn_keys[0][s] = next_random();
      zobrist.pawn_keys[1][s] = next_random();
    } else {
      // Codes 1 and 9 are the white and black pawn; the low half of their piece keys serves here.
      zobrist.pawn_keys[0][s] = static_cast<uint32_t>(zobrist.piece_keys[1][s]);
      zobrist.pawn_keys[1][s] = static_cast<uint32_t>(zobrist.piece_keys[9][s]);
    }
  }
}

}  // namespace kerbo
