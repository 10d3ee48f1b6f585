// Our tablebase access layer: registers the uncompressed table files of a list of
// directories, reads their values through a cache block that the caller owns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo::tbkit {

inline constexpr int32_t kNoValue = 32767;         // probe: no result for that position
inline constexpr std::size_t kMinCacheBytes = 32;  // smaller cache blocks are refused
inline constexpr std::size_t kMaxPathLength = 1023;

// Registers the files found in the directories of path (separated by ',' or ';'),
// forgetting earlier registrations; answers the largest number of men of a registered
// class: 5, 4, 3, or 0 when none. A null path or one longer than kMaxPathLength registers
// nothing. Builds the index tables the first time.
int32_t kit_init(const char* path);

// The bytes the last init set aside for reading its files, which the older builds take as
// the size of the cache they hand over: one cache entry (a 16-byte header and a page of
// 4096 bytes) per registered file; 0 when none was registered.
std::size_t kit_buffer_bytes();

// Takes block (bytes long, owned by the caller) as the cache, giving up any earlier one.
// Answers non-zero when accepted; a block under kMinCacheBytes is refused and the kit is
// left with no cache.
int32_t kit_set_cache(void* block, std::size_t bytes);

// counts: White's pawns, knights, bishops, rooks, queens, then Black's. Answers the class
// number, negated when Black holds the first-named side's men, or 0 when no class fits.
int32_t kit_find_class(const uint32_t counts[10]);

// The value stored for index in the table of class_number (positive) with side to move
// side (0 first-named, 1 other): 0 draw, positive when the side to move wins (the sooner
// the larger, at most 32766), negative when it loses; kNoValue when there is none.
int32_t kit_probe(int32_t class_number, int32_t side, uint32_t index);

// The bytes the kit would have for its cache, counted when the files were registered:
// kCachePagesPerFile pages (with their headers) for every registered file; 0 when none is.
inline constexpr std::size_t kCachePagesPerFile = 16;
std::size_t kit_cache_bytes();

// The stored signed byte itself (see README.md), 127 when there is none; no position is
// answered without reading its table.
int32_t kit_probe_byte(int32_t class_number, int32_t side, uint32_t index);
// A stored byte on the scale of kit_probe (127: kNoValue).
int32_t kit_widen(int32_t stored_byte);

// The positions of kppkp with its second side to move whose stored values are known to be
// wrong, and the value they stand for.
inline constexpr int32_t kClassKppkp = 36;
inline constexpr uint32_t kKppkpFixedIndexes[7] = {56802428, 56811076, 56849992, 56858640,
                                                   59592489, 67775659, 71071628};
inline constexpr int32_t kKppkpFixedValue = -32639;
bool kit_is_fixed_kppkp(int32_t class_number, int32_t side, uint32_t index);

}  // namespace kerbo::tbkit
