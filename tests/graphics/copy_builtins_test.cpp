// The copy, blend and mosaic built-ins through the dispatcher: the order of their messages, the
// depths they refuse, and the pixels they draw.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "tests/graphics/builtin_fixture.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

using CopyBuiltinsTest = BuiltinTest;

constexpr uint32_t kAlfaTabledCopy = 0xe5e4e2ff, kMosaic = 0x9ac11f47, kCopy = 0x56bbba3a, kSwap = 0x87113971,
                   kExtCopy = 0x30636d6e, kMulCopy = 0xa361d9f7, kRevMulCopy = 0x4697d2dd,
                   kMakeAlfaTable = 0x3cad3884, kModifyCopy = 0xac796720, kModCopy = 0xda675785,
                   kDrawMode = 0x5e4e3063, kMulBoxFill = 0x61bae53c, kReverse = 0x053fac99,
                   kSetAntidata = 0xf9705332;
constexpr int32_t kMissing = 987654;

IntArray Table(size_t n, int32_t value = 0) { return IntArray{std::vector<int32_t>(n, value)}; }

// Every pixel and palette entry of the pages, to show that a refused call changed nothing.
std::vector<uint8_t> Snapshot(std::initializer_list<const TPage*> pages) {
  std::vector<uint8_t> all;
  for (const TPage* p : pages) {
    std::vector<uint8_t> px = Pixels(p);
    all.insert(all.end(), px.begin(), px.end());
    if (p->is8) {
      const auto* pal = reinterpret_cast<const uint8_t*>(p->palette);
      all.insert(all.end(), pal, pal + 256 * sizeof(TRgbQuad));
    }
  }
  return all;
}

TEST_F(CopyBuiltinsTest, AlfaTabledCopyChecksInOrderAndBlendsThroughTheTable) {
  TPage* s24 = CoordPage24(4, 4);
  TPage* s8 = CoordPage8(4, 4);
  TPage* d24 = FilledPage24(4, 4, Px{9, 9, 9});
  TPage* d8 = FilledPage8(4, 4, 9);
  TPage* b24 = CoordPage24(4, 4);
  TPage* base = CreatePage8(4, 4, false);
  for (int y = 0; y < 4; ++y) base->Row(y)[2] = base->Row(y)[3] = 1;  // columns 2 and 3: index 1
  // Each case fails the one check named and every check after it, so only the order decides.
  struct Case {
    int32_t src, dst, base;
    size_t table;
    const char* text;
  } cases[] = {
      {kMissing, kMissing, kMissing, 255, "grp_alfa_tabled_copy : 転送元ページが存在しません"},
      {H(s24), kMissing, kMissing, 255, "grp_alfa_tabled_copy : 転送先ページが存在しません"},
      {H(s24), H(d8), kMissing, 255, "grp_alfa_tabled_copy : αのベースページが存在しません"},
      {H(s24), H(d8), H(b24), 255, "grp_alfa_tabled_copy : αのページが８ビットでは有りません"},
      {H(s24), H(d8), H(base), 255, "grp_alfa_tabled_copy : 24Bit->8Bitのコピーです"},
      {H(s8), H(d8), H(base), 255, "grp_alfa_tabled_copy : 転送先に8ビットは指定できません"},
      {H(s24), H(d24), H(base), 255, "grp_alfa_tabled_copy : 配列の要素が不足しています。"},
  };
  const std::vector<uint8_t> before = Snapshot({d24, d8});
  for (const Case& k : cases) {
    errors().clear();
    EXPECT_EQ(Call(kAlfaTabledCopy, {k.src, 0, 0, 4, 4, k.dst, 0, 0, k.base, Table(k.table)}), 0);
    ASSERT_EQ(errors().size(), 1u) << k.text;
    EXPECT_EQ(errors().back(), Jp(k.text));
  }
  EXPECT_EQ(Snapshot({d24, d8}), before);

  // Table entries are clamped: index 0 (-5) becomes 0, the source covers; index 1 (300) becomes
  // 255, the destination stays. The source's own mask is back in place afterwards.
  TPage* own = FilledPage8(4, 4, 255);
  AttachMaskPage(s24, own, false);
  IntArray table = Table(256);
  table.cells[0] = -5, table.cells[1] = 300;
  errors().clear();
  Call(kAlfaTabledCopy, {H(s24), 0, 0, 4, 4, H(d24), 0, 0, H(base), table});
  EXPECT_TRUE(errors().empty());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(Get24(d24, x, y), x < 2 ? Get24(s24, x, y) : (Px{9, 9, 9})) << x << "," << y;
    }
  }
  EXPECT_EQ(GetMaskPage(s24), own);
  // A mask base smaller than the source cannot stand in for its mask: nothing is drawn.
  TPage* small = CreatePage8(3, 3, false);
  TPage* d2 = FilledPage24(4, 4, Px{9, 9, 9});
  Call(kAlfaTabledCopy, {H(s24), 0, 0, 4, 4, H(d2), 0, 0, H(small), table});
  EXPECT_EQ(Pixels(d2), Pixels(FilledPage24(4, 4, Px{9, 9, 9})));
}

// The messages of the depths each built-in refuses, compared as CP932 bytes; nothing changes.
TEST_F(CopyBuiltinsTest, DepthErrorsOfEveryBuiltinThatRefusesADepth) {
  TPage* a24 = CoordPage24(4, 4);
  TPage* b24 = CoordPage24(4, 4, 9);
  TPage* a8 = CoordPage8(4, 4);
  TPage* b8 = FilledPage8(4, 4, 3);
  const int32_t A24 = H(a24), B24 = H(b24), A8 = H(a8), B8 = H(b8);
  const IntArray t = Table(256);
  struct Case {
    uint32_t id;
    std::vector<BuiltinArg> args;
    const char* text;
  } cases[] = {
      {kDrawMode, {A8, 1}, "page_drawmode : ８ビットページは変更できません"},
      {kMulBoxFill, {A8, 0, 0, 4, 4, 0x808080}, "grp_mulboxfill : 256色には対応していません。"},
      {kReverse, {A8, 0, 0, 4, 4}, "grp_reverse : 256色には対応していません。"},
      {kCopy, {A24, 0, 0, 4, 4, A8, 0, 0}, "grp_copy : 24Bit->8Bitのコピーです"},
      {kSwap, {A24, 0, 0, 4, 4, A8, 0, 0}, "grp_swap : 24Bit->8Bitのコピーです"},
      {kSwap, {A8, 0, 0, 4, 4, A24, 0, 0}, "grp_swap : 8Bit->24Bitのコピーです"},
      {kExtCopy, {A24, 0, 0, 4, 4, A8, 0, 0}, "grp_extcopy : 転送先に8ビットは指定できません"},
      {kExtCopy, {A8, 0, 0, 4, 4, B8, 0, 0, 0}, "grp_extcopy : 転送先に8ビットは指定できません"},
      {kMulCopy, {A24, 0, 0, 4, 4, A8, 0, 0}, "grp_mulcopy : 転送元、転送先共にに8ビットしか指定できません"},
      {kMulCopy, {A8, 0, 0, 4, 4, A24, 0, 0}, "grp_mulcopy : 転送元、転送先共にに8ビットしか指定できません"},
      {kRevMulCopy,
       {A8, 0, 0, 4, 4, B24, 0, 0},
       "grp_revmulcopy : 転送元、転送先共にに8ビットしか指定できません"},
      {kMakeAlfaTable, {A24, A8, t}, "make_alfa_table : 転送元αのページが８ビットでは有りません"},
      {kMakeAlfaTable, {A8, A24, t}, "make_alfa_table : 転送先αのページが８ビットでは有りません"},
      {kMosaic, {A8, 0, 0, 4, 4, A24, 0, 0, 2}, "make_mosaic : 8Bitには対応していません"},
      {kMosaic, {A24, 0, 0, 4, 4, A8, 0, 0, 2}, "make_mosaic : 8Bitには対応していません"},
      {kSetAntidata, {A24, B24}, "page_set_antidata : αデータのページは８ビットで無いといけません"},
  };
  const std::vector<uint8_t> before = Snapshot({a24, b24, a8, b8});
  for (Case& k : cases) {
    errors().clear();
    EXPECT_EQ(Call(k.id, k.args), 0) << k.text;
    ASSERT_EQ(errors().size(), 1u) << k.text;
    EXPECT_EQ(errors().back(), Jp(k.text));
  }
  EXPECT_EQ(Snapshot({a24, b24, a8, b8}), before);
  EXPECT_EQ(GetMaskPage(a24), nullptr);
}

// Every two-page built-in names itself in its missing-page messages, the source tested first.
TEST_F(CopyBuiltinsTest, MissingPagesAreReportedUnderEachBuiltinsName) {
  const int32_t p = H(CreatePage24(2, 2, false));
  struct Case {
    uint32_t id;
    const char* name;
    std::vector<BuiltinArg> tail;  // the arguments after dst, dx, dy
  } cases[] = {
      {kCopy, "grp_copy", {}},
      {kSwap, "grp_swap", {}},
      {kExtCopy, "grp_extcopy", {0}},
      {kMulCopy, "grp_mulcopy", {}},
      {kRevMulCopy, "grp_revmulcopy", {}},
      {kModifyCopy, "grp_modify_copy", {2, 2, 0.f, 1.f, 1.f}},
      {kModCopy, "grp_modcopy", {2, 2}},
      {kMosaic, "make_mosaic", {3}},
  };
  for (const Case& k : cases) {
    for (bool src_missing : {true, false}) {
      std::vector<BuiltinArg> args{src_missing ? kMissing : p, 0, 0, 2, 2, src_missing ? p : kMissing, 0, 0};
      args.insert(args.end(), k.tail.begin(), k.tail.end());
      EXPECT_EQ(Call(k.id, args), 0);
      EXPECT_EQ(LastError(), std::string(k.name) + (src_missing ? " : 転送元ページが存在しません"
                                                                : " : 転送先ページが存在しません"));
    }
  }
}

TEST_F(CopyBuiltinsTest, ModifyCopyTakesHugeFiniteAnglesAndScales) {
  TPage* s = CoordPage24(8, 8);
  TPage* d = FilledPage24(8, 8, Px{1, 1, 1});
  for (auto [angle, xs, ys] :
       {std::tuple{3e38f, 3e38f, 3e38f}, {-3e38f, 0.0021f, -0.0021f}, {1e30f, 1.f, 3e38f}}) {
    errors().clear();
    EXPECT_EQ(Call(kModifyCopy, {H(s), 0, 0, 8, 8, H(d), 0, 0, 8, 8, angle, xs, ys}), 0);
    EXPECT_TRUE(errors().empty());
  }
}

// A fixed seed makes the mosaic reproducible: the squares follow the grid that splits the
// left-over, and each takes the mean of three source pixels drawn row, column, three times.
TEST_F(CopyBuiltinsTest, MosaicWithAFixedSeed) {
  TPage* src = CoordPage24(40, 20);
  TPage* dst = FilledPage24(40, 20, Px{1, 1, 1});
  SeedRandom(1234);
  Call(kMosaic, {H(src), 3, 2, 25, 13, H(dst), 5, 4, 10});
  SeedRandom(1);

  // 25 = 2 x 10 + 5: the first column starts 8 left of x 5 and is cut to 2; 13 = 10 + 3: the
  // first row starts 9 above y 4 and is cut to 1.
  const std::pair<int, int> columns[] = {{5, 2}, {7, 10}, {17, 10}, {27, 3}};
  const std::pair<int, int> rows[] = {{4, 1}, {5, 10}, {15, 2}};
  uint32_t x = 1234;
  auto rnd = [&x] { return static_cast<int>(((x = x * 214013u + 2531011u) >> 16) & 0x7FFF); };
  std::vector<Px> want(40 * 20, Px{1, 1, 1});
  for (auto [l, cw] : columns) {
    for (auto [t, ch] : rows) {
      int sum[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        const int r = rnd() % ch, c = rnd() % cw;
        const Px p = Get24(src, 3 + l - 5 + c, 2 + t - 4 + r);
        for (int i = 0; i < 3; ++i) sum[i] += p[i];
      }
      for (int y = t; y < t + ch; ++y)
        for (int i = l; i < l + cw; ++i) want[y * 40 + i] = Px{uint8_t(sum[0] / 3), uint8_t(sum[1] / 3), 7};
    }
  }
  for (int y = 0; y < 20; ++y)
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Get24(dst, i, y), want[y * 40 + i]) << i << "," << y;

  // A cell below 1 acts as 1: every pixel is its own square, a plain copy.
  TPage* flat = FilledPage24(6, 6, Px{1, 1, 1});
  Call(kMosaic, {H(src), 0, 0, 6, 6, H(flat), 0, 0, 0});
  for (int y = 0; y < 6; ++y)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Get24(flat, i, y), Get24(src, i, y));
}

}  // namespace
}  // namespace sorvin::test
