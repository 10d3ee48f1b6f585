# kerbo_program(NAME n BUILD b FRONTEND folder ... [ENTRY file] [VARIANTS v ...] [USES file ...])
#
# Makes three targets:
#   n_core      static library: core/, platform/, tbkit/ and the core-side variants,
#               compiled with KERBO_BUILD=b;
#   n_frontend  object library: the files of the FRONTEND folders (all but their main.cpp),
#               io/, the front-end-side variants and USES (single files of another folder
#               that this program holds); it defines the core's hooks;
#   n           the program, entered through ENTRY (default: the first folder's main.cpp).
# PORTABLE builds it for any x86-64 processor whatever the build's tuning, and leaves it out
# of the programs whose tests are made (a second build of a program for tools that cannot
# run the tuned one).
# A variant (cmake/variants.cmake) names its files and the files they replace.

file(GLOB KERBO_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/core/*.cpp)
file(GLOB KERBO_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
file(GLOB KERBO_TBKIT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tbkit/*.cpp)
file(GLOB KERBO_IO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/io/*.cpp)

include(${CMAKE_CURRENT_LIST_DIR}/variants.cmake)

function(kerbo_program)
  cmake_parse_arguments(P "PORTABLE" "NAME;BUILD;ENTRY" "FRONTEND;VARIANTS;USES" ${ARGN})
  set(core ${KERBO_CORE_SOURCES} ${KERBO_PLATFORM_SOURCES} ${KERBO_TBKIT_SOURCES})
  set(frontend ${KERBO_IO_SOURCES})
  foreach(folder ${P_FRONTEND})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(REMOVE_ITEM files ${CMAKE_SOURCE_DIR}/${folder}/main.cpp)
    list(APPEND frontend ${files})
  endforeach()
  if(NOT P_ENTRY)
    list(GET P_FRONTEND 0 first)
    set(P_ENTRY ${first}/main.cpp)
  endif()
  foreach(file ${KERBO_VARIANT_ALL_FILES})
    list(REMOVE_ITEM frontend ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  foreach(use ${P_USES})
    list(APPEND frontend ${CMAKE_SOURCE_DIR}/${use})
  endforeach()
  foreach(variant ${P_VARIANTS})
    if(NOT DEFINED KERBO_VARIANT_${variant}_SIDE)
      message(FATAL_ERROR "kerbo_program(${P_NAME}): no variant named ${variant}")
    endif()
    foreach(replaced ${KERBO_VARIANT_${variant}_REPLACES})
      list(REMOVE_ITEM core ${CMAKE_SOURCE_DIR}/${replaced})
      list(REMOVE_ITEM frontend ${CMAKE_SOURCE_DIR}/${replaced})
    endforeach()
    foreach(file ${KERBO_VARIANT_${variant}_FILES})
      if(KERBO_VARIANT_${variant}_SIDE STREQUAL "frontend")
        list(APPEND frontend ${CMAKE_SOURCE_DIR}/${file})
      else()
        list(APPEND core ${CMAKE_SOURCE_DIR}/${file})
      endif()
    endforeach()
  endforeach()

  add_library(${P_NAME}_core STATIC ${core})
  target_compile_definitions(${P_NAME}_core PUBLIC KERBO_BUILD=${P_BUILD}
    $<$<CONFIG:Debug>:KERBO_CHECK_INVARIANTS=1>)
  target_include_directories(${P_NAME}_core PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${P_NAME}_core PUBLIC Threads::Threads)

  if(NOT P_PORTABLE)
    set_property(GLOBAL APPEND PROPERTY KERBO_CORES ${P_NAME})
    set_property(GLOBAL PROPERTY KERBO_PROGRAM_${P_NAME}_BUILD ${P_BUILD})
  endif()
  # A program whose front end is not written yet has its core only (its core tests run).
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${P_ENTRY})
    return()
  endif()

  add_library(${P_NAME}_frontend OBJECT ${frontend})
  target_link_libraries(${P_NAME}_frontend PUBLIC ${P_NAME}_core)

  add_executable(${P_NAME} ${CMAKE_SOURCE_DIR}/${P_ENTRY})
  target_link_libraries(${P_NAME} PRIVATE ${P_NAME}_frontend ${P_NAME}_core)
  # Link-time optimisation for the current engine; the older programs build without it,
  # which keeps the whole tree's build short.
  if(P_PORTABLE)
    foreach(target ${P_NAME}_core ${P_NAME}_frontend ${P_NAME})
      target_compile_options(${target} PRIVATE -march=x86-64 -mtune=generic)
    endforeach()
    return()
  endif()
  if(KERBO_IPO AND P_BUILD EQUAL 575)
    set_target_properties(${P_NAME}_core ${P_NAME}_frontend ${P_NAME} PROPERTIES
      INTERPROCEDURAL_OPTIMIZATION_RELEASE ON INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY KERBO_PROGRAMS ${P_NAME})
endfunction()
