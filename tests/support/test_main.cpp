/*
 * Starts GoogleTest with one global environment registered before the tests run.
 */
#include <gtest/gtest.h>

#include "support/fresh_app.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new test_support::QuietLogEnvironment);
  return RUN_ALL_TESTS();
}
