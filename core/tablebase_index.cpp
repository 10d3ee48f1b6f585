/*
 * Expands the class numbers at compile time into one pair of index functions each, and hands the
 * finished table to the kit at run time.
 */
#include "core/tablebase_index.h"

#include <cstddef>
#include <utility>

#include "core/tablebase_index_functions.h"

namespace kerbo {

namespace {

template <std::size_t... C>
constexpr tbkit::IndexFunctionTable functions_of_classes(std::index_sequence<C...>) {
  return {tablebase_index_functions_of_class<C>()...};
}

}  // namespace

// constinit refuses any initialiser that would need run-time code.
constinit const tbkit::IndexFunctionTable tablebase_index_table =
    functions_of_classes(std::make_index_sequence<tbkit::kClassCount>());

void register_tablebase_index_functions() { tbkit::kit_set_index_functions(tablebase_index_table); }

}  // namespace kerbo
