/*
 * Checks that a module's draws come from the installed source, that installing one returns the
 * source it replaces, and that with none installed the draws follow the seeded engine.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include "mahjong/mj_module.h"
#include "tests/mahjong/mj_test_support.h"

namespace sorvin {
namespace {

TEST(MjRandom, ModuleDrawsFromTheInstalledSourceAndFallsBackToTheEngine) {
  TMjModule m;
  test::ScriptedMjRandom scripted;
  scripted.Queue({7, 32767, 0});
  EXPECT_EQ(SetMjRandom(m, &scripted), nullptr);
  EXPECT_EQ(MjRandom(m).Next(), 7);
  EXPECT_EQ(MjRandom(m).Next(), 32767);
  EXPECT_EQ(scripted.draws(), 2);
  EXPECT_EQ(scripted.pending(), 1u);
  ResetMjModule(m);  // a new run keeps the source
  EXPECT_EQ(MjRandom(m).Next(), 0);
  EXPECT_EQ(SetMjRandom(m, nullptr), &scripted);
  SeedRandom(1);
  int32_t expected = EngineRand();
  // Seeding again rewinds the engine, so the module's draw must repeat the value just taken.
  SeedRandom(1);
  EXPECT_EQ(MjRandom(m).Next(), expected);
}

}  // namespace
}  // namespace sorvin
