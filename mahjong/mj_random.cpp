/*
 * Adapts the platform's EngineRand to the module's random interface and shares one instance, made
 * on first use.
 */
#include "mahjong/mj_random.h"

#include "platform/random.h"

namespace sorvin {
namespace {

class EngineRandom : public TMjRandom {
 public:
  int32_t Next() override { return EngineRand(); }
};

}  // namespace

TMjRandom& EngineMjRandom() {
  static EngineRandom r;
  return r;
}

}  // namespace sorvin
