// The sprite and view built-ins through the dispatcher: results, state and exact messages.
#include "graphics/builtins/sprite_builtins.h"

#include "graphics/builtins/builtin_families.h"
#include "platform/text_encoding.h"
#include "tests/graphics/image_fixture.h"
#include "tests/graphics/onscreen_fixture.h"
#include "tests/vm/vm_fixture.h"
#include "vm/dispatch/builtin_dispatch.h"

namespace sorvin::test {
namespace {

class SpriteBuiltinsTest : public VmFixture {
 protected:
  // OnScreenTest is a whole fixture of its own, so it is held as a member and driven by hand.
  // TestBody exists just to make the type concrete, and the using lines open the protected members
  // that SpriteBuiltinsTest calls.
  struct Scene : OnScreenTest {
    void TestBody() override {}
    using OnScreenTest::MakeFront;
    using OnScreenTest::SetUp;
    using OnScreenTest::TearDown;
  };
  void SetUp() override {
    VmFixture::SetUp();
    scene_.SetUp();
    // Emptied first, so the registry holds just the four families below, whatever ran before.
    ClearBuiltinRegistry();
    for (const TBuiltinFamily* f :
         {&kSpriteBuiltins, &kSpriteFileBuiltins, &kSpriteTrackBuiltins, &kViewBuiltins}) {
      ASSERT_TRUE(CheckBuiltinFamily(*f).empty()) << f->name;
      ASSERT_TRUE(RegisterBuiltinFamily(*f));
    }
    // Made last, because the scene must be set up before it can show a page.
    front_ = scene_.MakeFront(80, 40);
  }
  void TearDown() override {
    ClearBuiltinRegistry();
    scene_.TearDown();
    VmFixture::TearDown();
  }
  // Int arguments, first on top; the int result (or -999 when the call waits).
  int32_t Call(uint32_t id, std::vector<int32_t> args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) PushInt(*it);
    // True means that the call waits: its arguments are still on the stack and are popped here.
    // Otherwise a single result has taken their place. Either way the stack ends as it began, so
    // calls can follow one another.
    if (DispatchBuiltin(id, static_cast<int32_t>(args.size()), false, &until_, &aux_)) {
      for (size_t i = 0; i < args.size(); ++i) PopValue();
      return -999;
    }
    int32_t r = TopValue()->i;
    PopValue();
    return r;
  }
  // Messages are kept in CP932 and pile up during a test. This returns the newest, so a test must
  // clear the list where an older one could be mistaken for it.
  std::string LastError() { return errors().empty() ? "" : Cp932ToUtf8Lossy(errors().back()); }
  int32_t H(const TPage* p) { return static_cast<int32_t>(p->handle); }

  Scene scene_;
  TPage* front_ = nullptr;
  // Kept between calls, because a waiting built-in leaves its state here: until_ is nonzero while
  // it waits and 0 once it is done.
  int32_t until_ = 0, aux_ = 0;
};

// Built-ins are dispatched by these numbers alone; the names serve the tests. Some ids below are
// written out where they are used.
constexpr uint32_t kCreate = 0xef4581dc, kCreateFile = 0xc2c3c4f4, kRelease = 0x58b31737, kMove = 0xe119d5ba,
                   kMoveWait = 0x40258a56, kGetX = 0x6b4a7873, kAnimDefine = 0xc29b30e3,
                   kAlfaSet = 0xff7c52e6, kPush = 0x721fa5b7, kPop = 0x63c341b1, kExists = 0xdcc706ef,
                   kGetPage = 0x265e07d7, kLow = 0x69073588, kSetFront = 0x2399d761, kGetFront = 0x3e11f2c5,
                   kInvalidate = 0xdfd5599e, kLock = 0xcf2b1e50, kAlfaDefine = 0xf80bc9b6;

// Messages are compared exactly, down to the space before the colon, which sprite_pop and
// ps_sprite_get_page lack. Two different ids may report under one name, as kAnimDefine and
// 0x52819912 do.
TEST_F(SpriteBuiltinsTest, DeadSpritesGiveTheirOwnMessages) {
  const std::pair<uint32_t, const char*> cases[] = {
      {kRelease, "sprite_release : スプライトが存在しません"},
      {kMoveWait, "sprite_move_wait : スプライトが存在しません"},
      {kGetX, "sprite_get_pos_x : スプライトが存在しません"},
      {kAnimDefine, "sprite_animate_define : スプライトが存在しません"},
      {0x52819912, "sprite_animate_define : スプライトが存在しません"},
      {0xa30a7d75, "sprite_alfa_define : スプライトが存在しません"},
      {kPop, "sprite_pop: スプライトが存在しません"},
      {kGetPage, "ps_sprite_get_page: スプライトが存在しません"},
      {kLow, "sprite_priority_low : 第１パラメータのスプライトが存在しません"},
      {0x661afb43, "sprite_rotate : スプライトが存在しません"},
      {0xba383010, "sprite_ymodify_set : スプライトが存在しません"},
      {0x68ef2987, "is_sprite_move : スプライトが存在しません"},
  };
  for (auto [id, text] : cases) {
    // Cleared for each case, so a built-in that reports nothing cannot pass on the message of the
    // one before.
    errors().clear();
    std::vector<int32_t> args = {12345};
    if (id == 0x661afb43 || id == 0xba383010) args.push_back(1);  // their angle or scale
    EXPECT_EQ(Call(id, args), 0) << text;
    EXPECT_EQ(LastError(), text);
  }
  EXPECT_EQ(Call(kExists, {H(front_)}), 0) << "a page handle is not a sprite";
  int32_t s = Call(kCreate, {H(front_)});
  // The first sprite is alive here, so the message has to name the second parameter.
  EXPECT_EQ(Call(kLow, {s, 777}), 0);
  EXPECT_EQ(LastError(), "sprite_priority_low : 第２パラメータのスプライトが存在しません");
}

TEST_F(SpriteBuiltinsTest, CreateFormsAndTheirMessages) {
  TPage* src = CreatePage24(20, 10, false);
  int32_t s = Call(kCreate, {H(src)});
  TSprite* sp = FindSprite(s);
  ASSERT_NE(sp, nullptr);
  // The size comes from the source page, and x stays at 100000 until the sprite is first moved.
  EXPECT_EQ((std::array{sp->w, sp->h, sp->x}), (std::array{20, 10, 100000}));
  EXPECT_EQ(sp->destination, front_->handle);
  EXPECT_EQ(Call(kGetPage, {s}), H(src));
  errors().clear();
  // A size of 0 by -3 is reported but raised to 1 by 1, and the sprite is still created. Missing
  // pages, further down, give 0 and no sprite.
  sp = FindSprite(Call(kCreate, {H(src), 1, 2, 0, -3}));
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ((std::array{sp->w, sp->h}), (std::array{1, 1}));
  EXPECT_EQ(LastError(), "sprite_create : 大きさが０以下のスプライトは作成できません");
  int32_t two = Call(kCreate, {H(src), 0});  // two arguments: reported, then the one-argument form
  EXPECT_EQ(FindSprite(two)->w, 20);
  EXPECT_EQ(
      Cp932ToUtf8Lossy(errors().back()),
      "sprite_create : パラメータは１個か５個か６個(_no, _x, _y, _xl, _y, _topage)のどれかにして下さい");
  EXPECT_EQ(Call(kCreate, {999}), 0);
  EXPECT_EQ(LastError(), "sprite_create : ページが存在しません");
  // The sixth argument is the destination page, checked separately from the source and with its
  // own message.
  EXPECT_EQ(Call(kCreate, {H(src), 0, 0, 5, 5, 999}), 0);
  EXPECT_EQ(LastError(), "sprite_create : 転送先ページが存在しません");
}

// The image folder is made before the scene, whose front buffer it would otherwise free.
class SpriteFileBuiltinsTest : public SpriteBuiltinsTest {
 protected:
  ImageFolder images_;
};

TEST_F(SpriteFileBuiltinsTest, FileSpritesOwnTheirPageAndMask) {
  images_.Put("chara.bmp", WriteBmp({.width = 8, .height = 4}));
  images_.Put("chara_.qv8", EncodeQv8(8, 4, Packed(32, 0)));
  images_.Put("odd.bmp", WriteBmp({.width = 8, .height = 4}));
  // The mask is 3 by 3 against a picture of 8 by 4, so the pair must be refused.
  images_.Put("odd_.qv8", EncodeQv8(3, 3, Packed(9, 0)));
  images_.Mount();
  // The folder holds chara.bmp, so the extension in the script's name does not decide which file
  // is found. The mask comes from the same name with an underscore added.
  PushString("chara.png");
  int32_t until = 0, aux = 0;
  // Dispatched directly, since Call pushes integers and this built-in takes a string.
  DispatchBuiltin(kCreateFile, 1, false, &until, &aux);
  TSprite* s = FindSprite(TopValue()->i);
  PopValue();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->owns_source, 1);
  TPage* page = FindPage(s->source);
  ASSERT_NE(GetMaskPage(page), nullptr);
  // Counted while the sprite still owns both pages, so the difference after the release is exactly
  // what it freed.
  int pages = CountPages();
  EXPECT_EQ(Call(kRelease, {static_cast<int32_t>(s->handle)}), 0);
  EXPECT_EQ(CountPages(), pages - 2) << "the owned page and its mask are freed";
  PushString("odd");
  DispatchBuiltin(kCreateFile, 1, false, &until, &aux);
  EXPECT_EQ(TopValue()->i, 0);
  PopValue();
  EXPECT_EQ(LastError(), "sprite_create_file : ページの大きさをそろえる必要が有ります。");
}

TEST_F(SpriteBuiltinsTest, MovesWaitsFadesAndHiding) {
  TPage* src = FilledPage24(10, 10, Px{9, 9, 9});
  int32_t s = Call(kCreate, {H(src)});
  // The stored x is 100000 at this point, yet the script gets 0.
  EXPECT_EQ(Call(kGetX, {s}), 0) << "never moved";
  EXPECT_EQ(Call(kMove, {s, 100, 100}), 0);
  EXPECT_EQ(Call(kGetX, {s}), 100) << "a jump's target is seen before the next frame";
  Call(kMove, {s, 0, 0, 100});
  // The move lasts 100 ms and the clock has not advanced, so the wait holds and until_ is set.
  EXPECT_EQ(Call(kMoveWait, {s}), -999);
  EXPECT_NE(until_, 0);
  // Advancing the clock is not enough by itself; ComposeFrame has to run before the move counts as
  // finished.
  SpriteTestClock().Advance(150);
  ComposeFrame();
  EXPECT_EQ(Call(kMoveWait, {s}), 0);
  EXPECT_EQ(until_, 0);
  Call(kAlfaSet, {s, 255, 1000});
  SpriteTestClock().Advance(500);
  ComposeFrame();
  // Half of the 1000 ms has passed: 255 * 500 / 1000 = 127.5, and either rounding is accepted.
  EXPECT_NEAR(FindSprite(s)->transparency, 127, 1);
  Call(kAlfaSet, {s, 40});
  // Without a duration the value is set at once, with no frame in between.
  EXPECT_EQ(FindSprite(s)->transparency, 40);
  Call(kPush, {});
  Call(kPush, {s});
  // A push without arguments reaches this sprite too, and the one naming it adds another, hence
  // -2.
  EXPECT_EQ(FindSprite(s)->hide, -2);
  Call(kPop, {});
  Call(kPop, {});
  Call(kPop, {});
  // Three pops follow two pushes: the extra one must leave the counter at 0 and not raise it to 1.
  EXPECT_EQ(FindSprite(s)->hide, 0);
}

TEST_F(SpriteBuiltinsTest, TrackDefinesRefuseTooManyKeysAndLeaveTheTrack) {
  int32_t s = Call(kCreate, {H(front_)});
  Call(kAnimDefine, {s, 0, 100, 1, 100});
  std::vector<int32_t> args = {s};
  // 64 pairs are more than an animation track takes. The track defined above must keep its two
  // keys, so the count is refused before anything is overwritten.
  for (int i = 0; i < 64; ++i) args.insert(args.end(), {i, 10});
  EXPECT_EQ(Call(kAnimDefine, args), 0);
  EXPECT_EQ(LastError(), "sprite_animate_define : アニメデータが多すぎです！");
  EXPECT_EQ(FindSprite(s)->animation.count, 2);
  // Cut down to the sprite and 33 pairs, already too many for the alfa track, which stays empty.
  args.resize(1 + 2 * 33);
  EXPECT_EQ(Call(kAlfaDefine, args), 0);
  EXPECT_EQ(FindSprite(s)->alfa.count, 0);
}

TEST_F(SpriteBuiltinsTest, FrontBufferLockAndInvalidate) {
  TPage* other = CreatePage24(40, 20, false);
  // The result is the front buffer from before the call. An unknown page is reported and changes
  // nothing, as the next successful call shows by returning front_ again.
  EXPECT_EQ(Call(kSetFront, {999}), H(front_));
  EXPECT_EQ(LastError(), "set_frontbuffer : ページが存在しません");
  EXPECT_EQ(Call(kSetFront, {H(other)}), H(front_));
  EXPECT_EQ(Call(kGetFront, {}), H(other));
  EXPECT_EQ(FindDirtyGrid(other)->uses, 1);
  // The old page's grid is no longer in use but still exists; the next ComposeFrame removes it.
  EXPECT_EQ(FindDirtyGrid(front_)->uses, 0);
  // The 40 by 20 page fits in one cell, which is marked at once so that the new picture gets
  // drawn.
  EXPECT_EQ(FindDirtyGrid(other)->cells, std::vector<uint8_t>(1, 1));
  ComposeFrame();
  EXPECT_EQ(FindDirtyGrid(front_), nullptr);
  EXPECT_EQ(Call(kInvalidate, {999}), 0);
  EXPECT_EQ(LastError(), "invalidate_rect : ページが存在しません");
  Call(kLock, {});
  Call(kInvalidate, {H(other)});
  // ComposeFrame has cleared the cell that the switch had marked, so the 0 shows that the locked
  // invalidate left no mark. Without that frame the cell would still be 1.
  EXPECT_EQ(FindDirtyGrid(other)->cells, std::vector<uint8_t>(1, 0));
  EXPECT_EQ(GetUpdateLockCount(), 1);
}

}  // namespace
}  // namespace sorvin::test
