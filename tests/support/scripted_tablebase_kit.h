// A scripted tablebase kit for the evaluation's tests: one class (king and rook against
// king) whose every position answers scripted_tablebase_value, or as a stored byte (the
// form before 5.10) scripted_tablebase_byte.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/tablebase_wrapper.h"
#include "tbkit/tablebase_kit.h"

namespace kerbo::testing {

inline int32_t scripted_tablebase_value = 0;
inline int32_t scripted_tablebase_byte = 0;

inline uint32_t scripted_any_index(const uint32_t*, const uint32_t*, Square, int32_t) { return 7; }
inline int32_t scripted_init(const char*) { return 3; }
inline int32_t scripted_set_cache(void*, std::size_t) { return 1; }
inline int32_t scripted_find_class(const uint32_t*) { return 1; }
inline int32_t scripted_probe(int32_t, int32_t, uint32_t) { return scripted_tablebase_value; }
inline int32_t scripted_probe_byte(int32_t, int32_t, uint32_t) { return scripted_tablebase_byte; }
inline std::size_t scripted_no_bytes() { return 0; }

inline tbkit::TablebaseClass scripted_classes[tbkit::kClassCount] = {
    {"kk", {nullptr, nullptr}, {0, 0}}, {"krk", {scripted_any_index, scripted_any_index}, {1, 1}}};

inline const TablebaseServices scripted_kit = {
    .init = scripted_init,
    .buffer_bytes = scripted_no_bytes,
    .cache_bytes = scripted_no_bytes,
    .set_cache = scripted_set_cache,
    .find_class = scripted_find_class,
    .probe = scripted_probe,
    .probe_byte = scripted_probe_byte,
    .classes = scripted_classes,
    .allocate = std::malloc,
    .release = std::free,
};

}  // namespace kerbo::testing
