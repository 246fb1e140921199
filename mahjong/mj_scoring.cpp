// Payments of the readings of a winning hand, in units of 100 points, rounded up.
#include "mahjong/mj_evaluate.h"

namespace sorvin {
namespace {

constexpr int32_t kHanMultiplier[6] = {0, 8, 16, 32, 64, 128};  // fu x 2^(han + 2)
constexpr int32_t kBasicLimit = 2000;

int32_t LimitBase(int32_t han) {
  if (han >= 300) return 480;
  if (han >= 200) return 320;
  if (han >= 13) return 160;
  if (han >= 11) return 120;
  if (han >= 8) return 80;
  return 60;
}

int32_t Up100(int32_t x) { return (x + 99) / 100; }

void PayReading(TMjDecomposition& r, bool dealer) {
  if (r.han >= 6) {
    int32_t base = LimitBase(r.han);
    r.ron = (dealer ? 3 : 2) * base;
    r.dealerShare = base;
    r.nonDealerShare = dealer ? base : base / 2;
    return;
  }
  int32_t e = kHanMultiplier[r.han > 0 ? r.han : 0] * r.fu;
  if (e > kBasicLimit) e = kBasicLimit;
  r.ron = Up100((dealer ? 6 : 4) * e);
  r.dealerShare = Up100(2 * e);
  r.nonDealerShare = Up100((dealer ? 2 : 1) * e);
}

}  // namespace

int32_t ComputePoints(TMjEvalContext& c, TMjDecomposition (&readings)[kMjMaxReadings + 1],
                      const TMjYakuList (&lists)[kMjMaxReadings]) {
  c.fu = c.han = c.ron = c.dealerShare = c.nonDealerShare = 0;
  for (TYakuRow& row : c.rows) row = TYakuRow{};
  bool chosen = false;
  for (int32_t i = 0; i < kMjMaxReadings && readings[i].kind != kMjReadingEnd; ++i) {
    TMjDecomposition& r = readings[i];
    r.ron = 0;
    int32_t fu = r.fu == 25 ? 25 : (r.fu + 9) / 10 * 10;
    // A reading without yaku (fu -1) ends the walk: readings after it are not looked at.
    if (fu <= 0) break;
    r.fu = fu;
    PayReading(r, c.seatWind == 0);
    // More ron with fewer han does not replace the choice; a later reading wins a tie.
    if (r.ron >= c.ron && r.han >= c.han) {
      c.fu = r.fu;
      c.han = r.han;
      c.ron = r.ron;
      c.dealerShare = r.dealerShare;
      c.nonDealerShare = r.nonDealerShare;
      for (int32_t k = 0; k < kMjYakuRows; ++k) c.rows[k] = lists[i].rows[k];
      chosen = true;
    }
  }
  return chosen ? c.ron : 0;
}

}  // namespace sorvin
