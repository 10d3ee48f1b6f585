# kerbo_program(NAME n BUILD b FRONTEND uci|xboard|console [PORTABLE])
#
# One program: its name, its build number and its front end. Every program compiles the
# same folders; which whole-file forms hold code in it follows from the build number alone
# (core/build_config.h). Makes three targets:
#   n_core      static library: core/ and core/forms/, compiled with KERBO_BUILD=b, and the
#               objects of kerbo_shared;
#   n_frontend  object library: the front end's folder (all but its main.cpp); it defines
#               the core's hooks;
#   n           the program, entered through the front end's main.cpp.
# kerbo_shared, compiled once for all programs without KERBO_BUILD (so nothing in it can
# read a build: core/build_config.h stops the compile), holds io/, platform/ and tbkit/.
# It is an object library, so that its objects sit in each program's core archive beside
# the core that calls them. It calls nothing of the core: the engine hands the kit its
# index functions and the book step its position.
# PORTABLE builds it for any x86-64 processor whatever the build's tuning, and leaves it out
# of the programs whose tests are made (a second build of a program for tools that cannot
# run the tuned one).
# Every program's row is also written to programs.txt in the build folder (name, build,
# front end), which .ci/run reads.

file(GLOB KERBO_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/core/*.cpp ${CMAKE_SOURCE_DIR}/core/forms/*.cpp)
file(GLOB KERBO_SHARED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/io/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/tbkit/*.cpp)
set(KERBO_FRONTENDS uci xboard console)
file(WRITE ${CMAKE_BINARY_DIR}/programs.txt "# name build frontend\n")

# The build-free code as the object library `name`, compiled with the options that follow
# it (kerbo_shared once for all programs; a portable form for a PORTABLE program).
function(kerbo_shared_library name)
  add_library(${name} OBJECT ${KERBO_SHARED_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Threads::Threads)
  target_compile_options(${name} PRIVATE ${ARGN})
endfunction()
kerbo_shared_library(kerbo_shared)

function(kerbo_program)
  cmake_parse_arguments(P "PORTABLE" "NAME;BUILD;FRONTEND" "" ${ARGN})
  if(NOT P_FRONTEND IN_LIST KERBO_FRONTENDS)
    message(FATAL_ERROR "kerbo_program(${P_NAME}): no front end named ${P_FRONTEND}")
  endif()
  file(GLOB frontend CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${P_FRONTEND}/*.cpp)
  list(REMOVE_ITEM frontend ${CMAKE_SOURCE_DIR}/${P_FRONTEND}/main.cpp)
  set(shared kerbo_shared)
  if(P_PORTABLE)
    set(shared kerbo_shared_portable)
    if(NOT TARGET ${shared})
      kerbo_shared_library(${shared} -march=x86-64 -mtune=generic)
    endif()
  endif()

  add_library(${P_NAME}_core STATIC ${KERBO_CORE_SOURCES})
  target_compile_definitions(${P_NAME}_core PUBLIC KERBO_BUILD=${P_BUILD}
    $<$<CONFIG:Debug>:KERBO_CHECK_INVARIANTS=1>)
  target_include_directories(${P_NAME}_core PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${P_NAME}_core PUBLIC ${shared} Threads::Threads)

  add_library(${P_NAME}_frontend OBJECT ${frontend})
  target_link_libraries(${P_NAME}_frontend PUBLIC ${P_NAME}_core)

  add_executable(${P_NAME} ${CMAKE_SOURCE_DIR}/${P_FRONTEND}/main.cpp)
  target_link_libraries(${P_NAME} PRIVATE ${P_NAME}_frontend ${P_NAME}_core)
  if(P_PORTABLE)
    foreach(target ${P_NAME}_core ${P_NAME}_frontend ${P_NAME})
      target_compile_options(${target} PRIVATE -march=x86-64 -mtune=generic)
    endforeach()
    return()
  endif()
  # Link-time optimisation for the current engine; the older programs build without it,
  # which keeps the whole tree's build short.
  if(KERBO_IPO AND P_BUILD EQUAL 575)
    set_target_properties(${P_NAME}_core ${P_NAME}_frontend ${P_NAME} PROPERTIES
      INTERPROCEDURAL_OPTIMIZATION_RELEASE ON INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY KERBO_PROGRAMS ${P_NAME})
  set_property(GLOBAL PROPERTY KERBO_PROGRAM_${P_NAME}_BUILD ${P_BUILD})
  set_property(GLOBAL PROPERTY KERBO_PROGRAM_${P_NAME}_FRONTEND ${P_FRONTEND})
  file(APPEND ${CMAKE_BINARY_DIR}/programs.txt "${P_NAME} ${P_BUILD} ${P_FRONTEND}\n")
endfunction()
