// The null-window node search below the root, the quiescence search, and the
// small tables and routines they keep. The routines are shared by every form of the
// node search (core/search_routines.cpp); search and quiesce are the forms of 5.66 on
// (the older builds' form is core/forms/older_node_search.h).
#pragma once

#include <cstdint>

#include "core/move_generation.h"
#include "core/types.h"

namespace kerbo {

// Room one node's list may need in the shared list area.
inline constexpr int kMaxMovesPerPosition = kMaxGeneratedMoves;

// Nodes at this ply or deeper return their static value.
inline constexpr int kStaticCutPly = 61;

struct HistoryPair {
  uint32_t tries;
  uint32_t cutoffs;
};

extern HistoryPair move_history[16][64];
extern MoveListEntry null_move_entry;  // always {0, 0}: the move before a null-move search
extern MoveCode last_pv_move;
extern MoveCode last_ponder_move;
extern const HashKey* game_keys_begin;
extern const HashKey* game_keys_end;

Score search(int side, int ply, int depth, MoveListEntry* list, MoveListEntry* prev_entry, int bound,
             int ext_budget, int swing, int tie_side, int check_count, uint8_t null_ok);
Score quiesce(int side, int ply, int depth, MoveListEntry* list, MoveListEntry* prev_entry, int bound,
              int tie_side);

void history_reset();
void history_record_try(Move move);
void history_record_cutoff(Move move);
uint32_t history_cutoff_ratio(Move move);

void pick_best_move(MoveListEntry* first, MoveListEntry* end);
int is_repetition(int ply);
int null_move_material_ok(const uint32_t* counts_of_side, int side, int deep);
// The gate of 5.13 to 5.66: a rook or a queen, or more than one knight and bishop together.
int null_move_material_ok_566(const uint32_t* counts_of_side, int side);
int has_mate_threat(int ply, int side);
int probe_child_bound(int side, int ply, int depth, int bound);

// Fills `pv` with the root move and the line the table holds behind it; called
// with the root move made, `side` being the side to move after it.
void extract_pv_from_hash(PvLine& pv, MoveListEntry* list, int ply, int side, Move move);

// Whether a list starting at `list` has room for every move of one position.
bool list_has_room(const MoveListEntry* list);

}  // namespace kerbo
