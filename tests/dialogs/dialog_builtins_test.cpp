// The dialog built-ins through the dispatcher, as a call instruction runs them.
#include <variant>

#include "dialogs/builtins/builtin_families.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/vm/vm_fixture.h"
#include "vm/dispatch/builtin_dispatch.h"

namespace sorvin::test {
namespace {

// Built-ins are called by id through DispatchBuiltin with their arguments on the VM stack, then
// checked by the returned value and by the state they leave in the voice, font and option data.
// The fixture sets up the VM, puts the fake world in place and registers the dialog family in an
// emptied registry. Call does the stack work, so each test reads like a plain function call.
constexpr uint32_t kVoiceSetupNames = 0xb3ffdffa, kVoiceSetupLevel = 0x1f9f3d5a,
                   kSelectFontDialog = 0x95ff28f2, kSelectFontSet = 0x1ec3c6bb, kSelectFontGet = 0xc5270429,
                   kSelectFontAllow = 0xcd111b0e, kConfigDialog = 0x4ea2d1fc;

using Arg = std::variant<int32_t, std::string>;

class DialogBuiltinTest : public VmFixture {
 protected:
  void SetUp() override {
    VmFixture::SetUp();
    InstallFakeWorld(dir_.path());
    ClearBuiltinRegistry();
    ASSERT_TRUE(RegisterBuiltinFamily(kDialogBuiltins));
    ASSERT_TRUE(CheckBuiltinFamily(kDialogBuiltins).empty());
  }
  // Teardown runs in the reverse order of SetUp, so the registry is emptied while the fake world
  // and the VM still exist.
  void TearDown() override {
    ClearBuiltinRegistry();
    RemoveFakeWorld();
    VmFixture::TearDown();
  }
  // The result as text for a string, else the int in decimal.
  std::string Call(uint32_t id, std::vector<Arg> args = {}) {
    // Arguments are pushed last to first, which leaves the first one on top of the stack.
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
      if (auto* i = std::get_if<int32_t>(&*it))
        PushInt(*i);
      else
        PushString(std::get<std::string>(*it));
    }
    int32_t until = 0, aux = 0;
    DispatchBuiltin(id, static_cast<int32_t>(args.size()), false, &until, &aux);
    // The result lies above the arguments. Its text is copied before the pop, and the arguments
    // are still there afterwards, so they are popped here to leave the stack as it was.
    const TValue* v = TopValue();
    std::string r = v->type == kTypeString ? std::string(v->str->view()) : std::to_string(v->i);
    PopValue();
    for (size_t k = 0; k < args.size(); ++k) PopValue();
    return r;
  }
  test::TempFolder dir_;
};

TEST_F(DialogBuiltinTest, VoiceNamesAndLevels) {
  EXPECT_EQ(Call(kVoiceSetupNames, {std::string("A"), std::string("B"), std::string("C")}), "0");
  EXPECT_EQ(GetVoiceSetupName(2), "C");
  EXPECT_EQ(GetVoiceSetupName(3), "");
  std::vector<Arg> many;
  for (int i = 0; i < 32; ++i) many.push_back(std::string(1, static_cast<char>('a' + i % 26)));
  Call(kVoiceSetupNames, many);
  // Index 29 gives 29 % 26 = 3, the letter d.
  EXPECT_EQ(GetVoiceSetupName(29), "d");
  UserOptions().talk_female = 1;
  UserOptions().voice_setup_lvl[0] = 11;
  UserOptions().voice_setup_lvl[29] = 22;
  // Indexes outside 0 to 29 are pulled to the nearest end: -5 reads level 0 and 40 reads level 29.
  EXPECT_EQ(Call(kVoiceSetupLevel, {-5}), "11");
  EXPECT_EQ(Call(kVoiceSetupLevel, {40}), "22");
  // With talk_female off the answer is 0, although level 0 still holds 11.
  UserOptions().talk_female = 0;
  EXPECT_EQ(Call(kVoiceSetupLevel, {0}), "0");
}

TEST_F(DialogBuiltinTest, FontSelectionSetGetAndAllow) {
  EXPECT_EQ(Call(kSelectFontSet, {Jp("ＭＳ 明朝"), 1}), "0");
  EXPECT_EQ(Call(kSelectFontGet), Jp("ＭＳ 明朝"));
  EXPECT_EQ(GetFontSelection().proportional, 1);
  EXPECT_EQ(Call(kSelectFontAllow, {std::string("Sans")}), "0");
  EXPECT_EQ(GetFontSelection().always_offered, "Sans");
}

TEST_F(DialogBuiltinTest, ADialogNobodyCanAnswerIsCancelled) {
  // Under the dummy video driver the dialogs answer Cancel at once.
  World().faces = {{"Alpha", true}};
  // The passed name comes back although it is not in the face list, where the only entry is Alpha.
  EXPECT_EQ(Call(kSelectFontDialog, {std::string("Missing Face"), 0}), "Missing Face");
  WriteEngineRegInt("CONFIG_LASTPAGE", 2);
  EXPECT_EQ(Call(kConfigDialog), "0");
  // The last page keeps its stored 2, and no volume was written: -1 is the default passed for a
  // missing value.
  EXPECT_EQ(ReadEngineRegInt("CONFIG_LASTPAGE", -1), 2);
  EXPECT_EQ(ReadEngineRegInt("MusicVolume", -1), -1);
}

}  // namespace
}  // namespace sorvin::test
