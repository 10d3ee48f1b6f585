# The older forms of whole functions and layouts (variants/, and the front-end folders'
# own forms): what each variant compiles and which files it takes the place of.
# kerbo_variant(NAME n [SIDE core|frontend] FILES f ... [REPLACES f ...])
macro(kerbo_variant)
  cmake_parse_arguments(V "" "NAME;SIDE" "FILES;REPLACES" ${ARGN})
  set(KERBO_VARIANT_${V_NAME}_FILES ${V_FILES})
  set(KERBO_VARIANT_${V_NAME}_REPLACES ${V_REPLACES})
  if(V_SIDE)
    set(KERBO_VARIANT_${V_NAME}_SIDE ${V_SIDE})
  else()
    set(KERBO_VARIANT_${V_NAME}_SIDE core)
  endif()
endmacro()
