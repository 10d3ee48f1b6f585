/*
 * Checks the build number at compile time and the flags at run time.
 */
#include <gtest/gtest.h>

#include "core/build_config.h"

TEST(BuildConfig, CurrentBuildIsUci) {
  static_assert(kerbo::build::kBuild == 575);
  EXPECT_TRUE(kerbo::build::kIsUci);
  EXPECT_TRUE(kerbo::build::kHasTicker);
  EXPECT_FALSE(kerbo::build::kIsXboard);
}
