// The one source of a program's precompiled test header (tests/CMakeLists.txt): compiling it
// makes the header that the program's test programs read.
#include <gtest/gtest.h>
