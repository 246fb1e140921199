// The module's copy of the bridged game state: the human, the three computers, the table, the
// rule switches and the result block. Every field is a plain int32 so that the bridge copies
// script values into it as raw elements; scores and payments are in units of 100 points.
#pragma once

#include <cstdint>

#include "mahjong/mj_tiles.h"

namespace sorvin {

constexpr int32_t kMjHuman = 3;  // player index of the human; 0-2 are the computers
constexpr int32_t kMjComputers = 3;
constexpr int32_t kMjDiscards = 40;
constexpr int32_t kMjIndicators = 12;
constexpr int32_t kMjYakuRows = 8;

// Call flags of a hand slot.
constexpr int32_t kMjConcealed = 0;
constexpr int32_t kMjChiFirst = 1;  // 1, 2, 3: the positions of a called run
constexpr int32_t kMjPon = 4;
constexpr int32_t kMjOpenKan = 5;  // claimed from a discard or added to a pon
constexpr int32_t kMjClosedKan = -1;

// Called groups first (three slots each, a kan too, its fourth tile implied), then the
// concealed tiles ascending; slot 13 holds the tile just drawn or claimed, or 600.
struct TMjHand {
  int32_t tiles[kMjHandSlots];
  int32_t callFlags[kMjHandSlots];
  int32_t calledMarks[kMjHandSlots];  // 1 on the slot whose tile was claimed from another player
};

struct TMjPlayer {
  int32_t score;
  TMjHand hand;
  int32_t discards[kMjDiscards];  // codes in order, -1 after the last
  int32_t reach;                  // 0 none, 1 reach, 2 double reach
  int32_t reachJustDeclared;
  int32_t seatWind;  // 0 East (the dealer) to 3 North
  int32_t luck;
  int32_t unluck;
};

struct TComPlan {
  int32_t planKinds[kMjHandSlots];  // -1 none
  int32_t planTiles[kMjHandSlots];
  int32_t planFlags[kMjHandSlots];  // 0, 1-3 a run open to chi, 4 a triplet open to pon
  int32_t planTileFlags[kMjHandSlots];
  int32_t doReach;
  int32_t doNaki;  // 0 no calls, 1 calls, 2 calls with the doubled chi chance
  int32_t progress;
};

struct TMjComputer {
  TMjPlayer player;  // luck and unluck are the chances of its tenpai draw
  TComPlan plan;
  int32_t tenpai;    // set by the scripts
  int32_t id;        // carried for the scripts only
  int32_t level;     // pattern number 1-53
  int32_t strength;  // at least 1
};

struct TMjTableState {
  int32_t firstDealer;
  int32_t roundWind;
  int32_t dealerRotation;
  int32_t kanCount;  // -1: no further kan allowed
  int32_t honba;
  int32_t reachSticks;
  int32_t dora[kMjIndicators];  // indicator codes, -1 after the last
  int32_t ura[kMjIndicators];
  int32_t playerCount;  // read through MjPlayerCount
  int32_t drawsLeft;
  int32_t reachDiscardMarks[kMjHandSlots];
  int32_t priorityComputer;
  int32_t lastDiscard;
  int32_t lastDiscarder;
  int32_t ownDraw;
  int32_t lastTile;
  int32_t firstTurn;
  int32_t kanJustMade;
  int32_t carriedFlags[4];  // rows the scripts keep in the bridge; the module never reads them
};

// Imported only. While conEn is 0 the switches are not in force (see the helpers below).
struct TMjRules {
  int32_t kuitan, tumopin, uradora, kandora, akau;
  int32_t dobon, tonnan, syairi, oyanagare;  // read, never used
  int32_t conEn;
  int32_t inSuv;
};

struct TMjResultBlock {
  int32_t yakuNumbers[kMjYakuRows];
  int32_t yakuHan[kMjYakuRows];
  int32_t fu, han, limitClass, ron, nonDealerShare, dealerShare, ownDraw, reach, seatWind;
};

struct TMjRecords {
  TMjPlayer human;
  TMjComputer com[kMjComputers];
  TMjTableState table;
  TMjRules rules;
  TMjResultBlock result;
  int32_t luckSeeds[4];  // carried for the scripts, never used
  int32_t unluckSeeds[4];
};

// All fields 0 except the indicator lists, which start empty.
void ResetMjRecords(TMjRecords& r);

// 2, 3 or 4; any other stored count plays as 4.
int32_t MjPlayerCount(const TMjTableState& t);
// The human for p = 3, computer p for 0-2, else null.
TMjPlayer* MjPlayerOf(TMjRecords& r, int32_t p);

inline bool MjKuitanOn(const TMjRules& r) { return !r.conEn || r.kuitan; }
inline bool MjTumopinOn(const TMjRules& r) { return !r.conEn || r.tumopin; }
inline bool MjUradoraOn(const TMjRules& r) { return !r.conEn || r.uradora; }
inline bool MjKandoraOn(const TMjRules& r) { return !r.conEn || r.kandora; }

}  // namespace sorvin
