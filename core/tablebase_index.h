// Index of a position within the table of its material class, one function per class and
// side to move, in the layout of the tablebase files.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// (first-named side's piece list, other side's piece list, en-passant square or 64,
// invert flag: 1 when the first-named side is Black on the board) -> index.
using TablebaseIndexFunction = uint32_t (*)(const uint32_t* first, const uint32_t* second,
                                            Square ep, int32_t invert);

inline constexpr Square kNoEpSquare = 64;  // what the index functions take for "none"

// One function per class and side to move ("_w": the first-named side moves, "_b": the
// other); slots whose computation is the same share one. They read the kit's index tables
// (built by its init) and the board, and check nothing: the lists must hold exactly the
// men of the class, with the kings apart.
uint32_t tb_index_kpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kppkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_knnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kbbkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krbkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_krrkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqbkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqrkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);
uint32_t tb_index_kqqkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert);

}  // namespace kerbo
