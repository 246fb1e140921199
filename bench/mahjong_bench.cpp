// Evaluation of random complete mahjong hands: completion, every reading, yaku, fu and score.
// Prints hands per second on one core, the share of a 16 ms frame one evaluation takes, and the
// ratio to the completion test alone on the same hands (the baseline of this run). Then one
// computer turn at the highest level (a new wall, the plans, a draw and a discard) against its
// 1 ms target and as a ratio to one evaluation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "mahjong/mj_completion.h"
#include "mahjong/mj_computer.h"
#include "mahjong/mj_evaluate.h"
#include "mahjong/mj_planner.h"
#include "mahjong/mj_wall.h"
#include "platform/random.h"

namespace sorvin {
namespace {

struct BenchHand {
  TMjHand hand;
  int32_t own_draw, reach, seat;
};

int32_t RandomKind() {
  static constexpr int32_t kBases[] = {0, 10, 20};
  int32_t r = EngineRand() % 34;
  return r < 27 ? kBases[r / 9] + r % 9 + 1 : 31 + (r - 27);
}

// A pair and four melds drawn at random within the four copies of each kind.
BenchHand RandomCompleteHand() {
  for (;;) {
    int32_t counts[kMjKindSlots] = {};
    std::vector<int32_t> kinds;
    auto take = [&](int32_t k, int32_t n) {
      if (counts[k] + n > 4) return false;
      counts[k] += n;
      kinds.insert(kinds.end(), n, k);
      return true;
    };
    if (!take(RandomKind(), 2)) continue;
    bool ok = true;
    for (int32_t meld = 0; meld < 4 && ok; ++meld) {
      int32_t k = RandomKind();
      if (EngineRand() % 2 && IsMjSuitKind(k) && MjFaceOf(k) <= 7) {
        ok = counts[k] < 4 && counts[k + 1] < 4 && counts[k + 2] < 4;
        if (ok) take(k, 1), take(k + 1, 1), take(k + 2, 1);
      } else {
        ok = take(k, 3);
      }
    }
    if (!ok) continue;
    BenchHand b{};
    std::swap(kinds[EngineRand() % kinds.size()], kinds.back());  // the winning tile
    std::sort(kinds.begin(), kinds.end() - 1);
    int32_t used[kMjKindSlots] = {};
    for (int32_t s = 0; s < kMjHandSlots; ++s) b.hand.tiles[s] = kinds[s] * 10 + used[kinds[s]]++;
    b.own_draw = EngineRand() % 2;
    b.reach = EngineRand() % 2;
    b.seat = EngineRand() % 4;
    return b;
  }
}

const std::vector<BenchHand>& Hands() {
  static const std::vector<BenchHand> hands = [] {
    SeedRandom(27);
    std::vector<BenchHand> h;
    for (int k = 0; k < 4096; ++k) h.push_back(RandomCompleteHand());
    return h;
  }();
  return hands;
}

int32_t EvaluateOne(TMjModule& m, const BenchHand& b) {
  m.records.human.hand = b.hand;
  m.records.human.reach = b.reach;
  m.records.human.seatWind = b.seat;
  m.records.table.ownDraw = b.own_draw;
  return EvaluatePlayerHand(m, kMjHuman);
}

// One module for the whole run, with two dora indicators (4m and 5s).
TMjModule& BenchModule() {
  static TMjModule m;
  m.records.table.dora[0] = 40;
  m.records.table.dora[1] = 250;
  m.records.table.dora[2] = kMjEndOfList;
  return m;
}

void BM_EvaluateHand(benchmark::State& state) {
  const auto& hands = Hands();
  TMjModule& m = BenchModule();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluateOne(m, hands[i]));
    i = (i + 1) % hands.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateHand);

void BM_CompletionOnly(benchmark::State& state) {
  const auto& hands = Hands();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TestCompleteHand(hands[i].hand));
    i = (i + 1) % hands.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompletionOnly);

// Four players, all computers at level 53; the human waits on 1m and 4m.
TMjModule& TurnModule() {
  static TMjModule m;
  m.records.table.playerCount = 4;
  for (TMjComputer& c : m.records.com) {
    c.level = 53;
    c.strength = 5;
  }
  static const int32_t kHuman[] = {20,  30,  110, 120, 130, 270, 280,
                                   290, 310, 311, 312, 190, 191, kMjEmptySlot};
  std::copy(std::begin(kHuman), std::end(kHuman), m.records.human.hand.tiles);
  return m;
}

int32_t ComputerTurn(TMjModule& m) {
  mj::NewWall(m);
  mj::PlanComHands(m, 4);
  int32_t tile = mj::ComDraw(m, 0);
  return tile + mj::ComDiscardSlot(m, 0);
}

void BM_ComputerTurn(benchmark::State& state) {
  TMjModule& m = TurnModule();
  for (auto _ : state) benchmark::DoNotOptimize(ComputerTurn(m));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputerTurn);

template <class Fn>
double SecondsPerHand(Fn&& fn) {
  const auto& hands = Hands();
  constexpr int kRounds = 20;
  auto start = std::chrono::steady_clock::now();
  int64_t sink = 0;
  for (int r = 0; r < kRounds; ++r) {
    for (const BenchHand& b : hands) sink += fn(b);
  }
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  benchmark::DoNotOptimize(sink);
  return d.count() / (kRounds * static_cast<double>(hands.size()));
}

void PrintSummary() {
  TMjModule& m = BenchModule();
  int32_t winners = 0;
  for (const BenchHand& b : Hands()) winners += EvaluateOne(m, b) > 0;
  double eval = SecondsPerHand([&](const BenchHand& b) { return EvaluateOne(m, b); });
  double completion =
      SecondsPerHand([](const BenchHand& b) { return static_cast<int32_t>(TestCompleteHand(b.hand)); });
  std::printf("\nrandom complete hands: %zu (%d with a yaku)\n", Hands().size(), winners);
  std::printf("full evaluation: %.0f hands/s on one core, %.5f%% of a 16 ms frame per hand\n", 1.0 / eval,
              100.0 * eval / 0.016);
  std::printf("ratio to the completion test alone: %.1f\n", eval / completion);
  TMjModule& t = TurnModule();
  double turn = SecondsPerHand([&](const BenchHand&) { return ComputerTurn(t); });
  std::printf("computer turn at level 53: %.1f us on one core (target under 1000 us)\n", turn * 1e6);
  std::printf("ratio of a computer turn to one full evaluation: %.1f\n", turn / eval);
}

}  // namespace
}  // namespace sorvin

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sorvin::PrintSummary();
  return 0;
}
