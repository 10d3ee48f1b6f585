# The older forms of whole functions and layouts (variants/, and the front-end folders'
# own forms): what each variant compiles and which files it takes the place of.
# kerbo_variant(NAME n [SIDE core|frontend] [FILES f ...] [REPLACES f ...])
# (a variant without files is a form that holds nothing in place of what it replaces)
macro(kerbo_variant)
  cmake_parse_arguments(V "" "NAME;SIDE" "FILES;REPLACES" ${ARGN})
  set(KERBO_VARIANT_${V_NAME}_FILES ${V_FILES})
  set(KERBO_VARIANT_${V_NAME}_REPLACES ${V_REPLACES})
  # A variant's own files are compiled only for the programs that list the variant, even
  # when they sit in a front-end folder that every program of that front end globs.
  list(APPEND KERBO_VARIANT_ALL_FILES ${V_FILES})
  if(V_SIDE)
    set(KERBO_VARIANT_${V_NAME}_SIDE ${V_SIDE})
  else()
    set(KERBO_VARIANT_${V_NAME}_SIDE core)
  endif()
endmacro()

kerbo_variant(NAME older_ordering FILES variants/older_ordering.cpp)
kerbo_variant(NAME scored_move_list FILES variants/scored_move_list.cpp REPLACES core/plain_move_list.cpp)
kerbo_variant(NAME older_square_rule FILES variants/older_square_rule.cpp)
kerbo_variant(NAME single_slot_table FILES variants/single_slot_table.cpp REPLACES core/transposition_table.cpp)
kerbo_variant(NAME raw_input_reader SIDE frontend FILES variants/raw_input_reader.cpp REPLACES uci/console_input.cpp)
kerbo_variant(NAME xb_table FILES xboard/xb_transposition_table.cpp REPLACES core/transposition_table.cpp)
kerbo_variant(NAME older_search FILES variants/older_node_search.cpp REPLACES core/search.cpp)
kerbo_variant(NAME older_root_search FILES variants/older_root_search.cpp REPLACES core/root_search.cpp)
# The UCI builds before 5.40 poll from the search by counting nodes: no ticker thread and
# no CPU meter.
kerbo_variant(NAME no_ticker SIDE frontend REPLACES uci/cpu_meter.cpp)
kerbo_variant(NAME xb_repetition_probe FILES xboard/xb_repetition_probe.cpp)
kerbo_variant(NAME xb_bitboard_print SIDE frontend FILES xboard/xb_bitboard_print.cpp)
