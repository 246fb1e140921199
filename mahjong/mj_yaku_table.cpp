/*
 * Turns a yaku number into its display name by indexing a constant table.
 */
#include "mahjong/mj_yaku_table.h"

namespace sorvin {
namespace {

// Position is the yaku number, so entries must follow TYakuNumber order: 53 is ドラドラ, while a
// single ドラ comes last at 61. A missing entry still compiles, shifts the later names and leaves a
// null at the end.
const char* const kNames[kYakuNumberCount] = {
    "その他",   "天和",       "地和",     "人和",     "九連宝燈", "緑一色",   "大車輪",       "字一色",
    "大三元",   "百万石",     "四槓子",   "四連刻",   "清老頭",   "大四喜",   "小四喜",       "四暗刻単騎",
    "四暗刻",   "国士無双",   "清一色",   "混一色",   "混老頭",   "二盃口",   "ジュンチャン", "三槓子",
    "小三元",   "三暗刻",     "三連刻",   "対々和",   "七対子",   "一気通貫", "三色同刻",     "三色同順",
    "チャンタ", "ダブル立直", "ハイテイ", "嶺上開花", "タンヤオ", "平和",     "一盃口",       "立直",
    "一発",     "自摸",       "ダブ東",   "ダブ南",   "ダブ西",   "ダブ北",   "東",           "南",
    "西",       "北",         "白",       "発",       "中",       "ドラドラ", "ドラ３",       "ドラ４",
    "ドラ５",   "ドラ６",     "ドラ７",   "ドラ８",   "ドラ爆",   "ドラ",
};

}  // namespace

const char* YakuNameUtf8(int32_t number) {
  // Both bounds matter: a free row carries kYakuNone (-1), which would otherwise index before the
  // table.
  return number >= 0 && number < kYakuNumberCount ? kNames[number] : "";
}

}  // namespace sorvin
