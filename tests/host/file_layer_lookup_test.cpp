// Lookup across data sets: order and shadowing, case on disk, Japanese names, the prefix folder,
// sound-only sets, read-only opens and names that try to leave their data set.
#include <filesystem>

#include "platform/files.h"
#include "platform/text_encoding.h"
#include "tests/host/file_layer_fixture.h"

namespace sorvin::test {
namespace {

class FileLayerLookupTest : public FileLayerTest {
 protected:
  // update/ (folder), data.arc (V1), slowdata.arc (V2 with a gap), voice/ (sound-only folder).
  void MakeGame() {
    Write("update/a.png", "update-a");
    WriteArc("data.arc", ArcVersion::kV1, {{"a.png", "data-a"}, {"b.png", "data-b"}, {"c.bmp", "data-c"}});
    WriteArc("slowdata.arc", ArcVersion::kV2, {{"b.png", "slow-b"}, {"d.png", "slow-d"}, {"e.png", "slow-e"}},
             ArcDamage::GapBeforeLast(9));
    Write("voice/v01.ogg", "voice-ogg");
    Write("voice/note.png", "in-voice");
  }
  void RegisterGame() {
    ASSERT_EQ(RegisterArchiveSource("update", false), 0);
    ASSERT_EQ(RegisterArchiveSource("data", false), 1);
    ASSERT_EQ(RegisterArchiveSource("slowdata", false), 1);
    ASSERT_EQ(RegisterArchiveSource("voice", true), 0);
  }
};

TEST_F(FileLayerLookupTest, EarlierDataSetsShadowLaterOnesUntilReleased) {
  MakeGame();
  RegisterGame();
  EXPECT_EQ(Contents("a.png"), "update-a");
  EXPECT_EQ(Contents("b.png"), "data-b");
  EXPECT_EQ(Contents("d.png"), "slow-d");
  EXPECT_EQ(Contents("e.png"), "slow-e");
  EXPECT_EQ(Contents("v01.ogg"), "voice-ogg");

  // The name matches in any letter case, and the release uncovers the a.png in data.arc that this
  // set was hiding.
  EXPECT_TRUE(ReleaseArchiveSource("UPDATE"));
  EXPECT_EQ(Contents("a.png"), "data-a");
  EXPECT_FALSE(ReleaseArchiveSource("nothing"));

  // Registering again refills the node at its old place, ahead of data.arc.
  Write("update/new.png", "update-new");
  EXPECT_EQ(RegisterArchiveSource("update", false), 0);
  EXPECT_EQ(Contents("a.png"), "update-a");
  EXPECT_EQ(Contents("new.png"), "update-new");
  EXPECT_EQ(RegisterArchiveSource("absent", false), -1);
}

TEST_F(FileLayerLookupTest, MeasuresAndPathsOfLooseFiles) {
  MakeGame();
  RegisterGame();
  EXPECT_EQ(GetDataFileSize("a.png"), 8);
  EXPECT_EQ(GetDataFilePath("a.png"), Abs("update/a.png"));
  EXPECT_EQ(GetDataFileTime("a.png"), HostFileTime(Abs("update/a.png")).value());
  EXPECT_EQ(DataFileExists("c.bmp"), 1);
  EXPECT_EQ(DataFileExists("zzz.bmp"), 0);
  EXPECT_EQ(GetDataFilePath("zzz.bmp"), "");
  // A missing file gives size 0 and an empty path, without a box or a quit. DataFileExists is the
  // call that tells a missing file from an empty one.
  EXPECT_EQ(GetDataFileSize("zzz.bmp"), 0);
}

TEST_F(FileLayerLookupTest, SourcesKeepWorkingAfterTheCurrentFolderChanges) {
  MakeGame();
  RegisterGame();
  // The sets were registered by relative name, so their full paths must have been settled at
  // registration. TearDown brings the old current folder back.
  std::filesystem::current_path("/");
  EXPECT_EQ(Contents("a.png"), "update-a");
  EXPECT_EQ(Contents("d.png"), "slow-d");
}

TEST_F(FileLayerLookupTest, NamesMatchFilesWhoseCaseDiffersOnDisk) {
  Write("Update/BG01.png", "bg");
  WriteArc("Data.ARC", ArcVersion::kV2, {{"Title.PNG", "title"}});
  Write("pre/Prefixed.Png", "pre");
  ASSERT_EQ(RegisterArchiveSource("update", false), 0);
  ASSERT_EQ(RegisterArchiveSource("data", false), 1);
  EXPECT_EQ(Contents("bg01.PNG"), "bg");
  EXPECT_EQ(Contents("BG01.PNG"), "bg");
  // The path comes back in the spelling on disk, not in that of the request, so it can be opened
  // on a file system that tells cases apart.
  EXPECT_EQ(GetDataFilePath("bg01.png"), Abs("Update/BG01.png"));
  EXPECT_EQ(Contents("title.png"), "title");
  SetArchivePrefixFolder("pre");
  EXPECT_EQ(Contents("PREFIXED.PNG"), "pre");
}

TEST_F(FileLayerLookupTest, JapaneseNamesKeepTheirDoubleByteCharacters) {
  // 表 ends in 0x5C and ア in 0x41: neither may be taken for a separator or a capital letter.
  Write("data/表示.png", "hyouji");
  Write("data/ア.png", "a");
  // In CP932, ア is 0x83 0x41 and ヂ is 0x83 0x61. Lower-casing byte by byte would turn the first
  // into the second and make the two names collide, hence the different contents and the size
  // check.
  Write("data/ヂ.png", "di-longer");
  ASSERT_EQ(RegisterArchiveSource("data", false), 0);
  EXPECT_EQ(Contents(Jp("表示.png")), "hyouji");
  EXPECT_EQ(Contents(Jp("ア.png")), "a");
  EXPECT_EQ(GetDataFileSize(Jp("ヂ.png")), 9);
  EXPECT_EQ(Contents(Jp("表示.PNG")), "hyouji");
  EXPECT_TRUE(boxes_.shown().empty()) << "no duplicate question for different names";
}

TEST_F(FileLayerLookupTest, PrefixFolderComesFirstExceptForSounds) {
  MakeGame();
  Write("cache/a.png", "prefix-a");
  Write("cache/v01.ogg", "prefix-ogg");
  Write("cache/w02.WAV", "prefix-wav");
  SetArchivePrefixFolder("cache");
  RegisterGame();
  EXPECT_EQ(Contents("a.png"), "prefix-a");
  EXPECT_EQ(Contents("b.png"), "data-b");
  // For a sound the order is turned round: v01.ogg is in both places and the data set wins. The
  // prefix folder still serves as the fallback, which is how w02.wav is found below.
  EXPECT_EQ(Contents("v01.ogg"), "voice-ogg");
  EXPECT_EQ(Contents("w02.wav"), "prefix-wav");
  EXPECT_EQ(Contents("absent.ogg"), "<none>");
}

TEST_F(FileLayerLookupTest, SizesSkipSoundOnlySetsForOtherNames) {
  MakeGame();
  RegisterGame();
  // A size query passes over sound-only sets for a name that is not a sound, while a read does
  // look there. A size of 0 therefore does not prove that the file cannot be read.
  EXPECT_EQ(GetDataFileSize("note.png"), 0);
  EXPECT_EQ(Contents("note.png"), "in-voice");
  EXPECT_EQ(GetDataFileSize("v01.ogg"), 9);
}

TEST_F(FileLayerLookupTest, OpensAreReadOnlyWhateverTheMode) {
  MakeGame();
  RegisterGame();
  for (const char* name : {"a.png", "b.png"}) {
    // Passed on to stdio as it is, "wb" would empty the file at once. The write must fail and the
    // old contents must still be there afterwards, for a loose file (a.png) as for an archive
    // member (b.png).
    std::FILE* f = OpenDataFile(name, "wb");
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(std::fputc('!', f), EOF);
    std::fclose(f);
  }
  EXPECT_EQ(Contents("a.png"), "update-a");
  EXPECT_EQ(Contents("b.png"), "data-b");
}

TEST_F(FileLayerLookupTest, NamesNeverLeaveTheirDataSet) {
  MakeGame();
  Write("cache/x.png", "inside-prefix");
  Write("outside.png", "outside");
  Write("update/sub/deep.png", "deep");
  SetArchivePrefixFolder("cache");
  RegisterGame();
  // outside.png really exists, so a null result for the paths that reach it comes from refusing
  // the name and not from a missing file. The last entry has an explicit length of 8 to keep its
  // zero byte; cut at that byte it would be a.png, which is found.
  const std::string names[] = {"..\\outside.png",
                               "../outside.png",
                               "/etc/passwd",
                               "a/../../outside.png",
                               Abs("outside.png"),
                               "C:outside.png",
                               "..",
                               ".",
                               "",
                               "sub\\deep.png",
                               "update\\a.png",
                               std::string("a.png\0/x", 8)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenDataFile(name, "rb"), nullptr);
    EXPECT_EQ(GetDataFileSize(name), 0);
    EXPECT_EQ(GetDataFileTime(name), 0u);
    EXPECT_EQ(GetDataFilePath(name), "");
  }
  EXPECT_EQ(Contents(std::string(300, 'a') + ".png"), "<none>");
  // Files in subfolders are indexed by bare name, so deep.png is found although sub\deep.png was
  // refused above.
  EXPECT_EQ(Contents("deep.png"), "deep");
}

TEST_F(FileLayerLookupTest, PlainFilesKeepTheirFolders) {
  Write("remover/install.env", "TITLEBAR x");
  // No data set is registered here. With plain files allowed, a name may carry its folder and is
  // still matched without regard to case.
  AllowPlainFiles(true);
  EXPECT_EQ(Contents("remover\\INSTALL.env"), "TITLEBAR x");
  EXPECT_EQ(GetDataFileSize("remover\\install.env"), 10);
}

TEST_F(FileLayerLookupTest, FfopenAsksUntilTheFileOpens) {
  // A box that puts the missing file in place, as the user would before pressing Retry.
  class FixingBoxes : public BoxBackend {
   public:
    // Installs itself and remembers the backend it replaces; the destructor puts that back. The
    // inner scope below thus ends with the scripted boxes in charge again, which the Cancel case
    // needs.
    explicit FixingBoxes(FileLayerLookupTest* t) : test_(t), previous_(SetBoxBackend(this)) {}
    ~FixingBoxes() override { SetBoxBackend(previous_); }
    BoxAnswer Show(const BoxRequest& r) override {
      texts.push_back(Cp932ToUtf8Lossy(r.text));
      // The file is written before Retry is returned, so the next attempt finds it and exactly one
      // box is shown. It goes into the prefix folder, the one place this test looks in.
      test_->Write("cache/late.png", "late");
      return BoxAnswer::kRetry;
    }
    std::vector<std::string> texts;

   private:
    FileLayerLookupTest* test_;
    BoxBackend* previous_;
  };
  SetArchivePrefixFolder("cache");
  {
    FixingBoxes fixing(this);
    std::FILE* f = Ffopen("late.png", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_EQ(fixing.texts.size(), 1u);
    EXPECT_EQ(fixing.texts[0], "Ffopen : ファイル[late.png]の読み込みで失敗しました");
  }
  boxes_.Answer(BoxAnswer::kCancel);
  EXPECT_THROW(Ffopen("never.png", "rb"), QuitCalled);
}

TEST(SavePath, MapsUnderTheSaveFolderAndRefusesEscapes) {
  // This test has no fixture, so it resets the layer itself, here and at the end; otherwise the
  // save folder would carry over into other tests.
  ResetFileLayerForTesting();
  EXPECT_EQ(ResolveSavePath("savedata\\sorvin_0001.sav"), "savedata\\sorvin_0001.sav");
  SetSaveFolder("dev");
  // Both paths are resolved before either is compared, which shows that the second call leaves the
  // first result alone and that the save folder is put in front just once.
  std::string a = ResolveSavePath("savedata\\a.sav");
  std::string b = ResolveSavePath("savedata\\b.sav");
  EXPECT_EQ(a, "dev\\savedata\\a.sav");
  EXPECT_EQ(b, "dev\\savedata\\b.sav");
  // Going up is judged over the whole path: in a/../../b the first .. cancels a and the second
  // would leave the folder. Refusal is an empty string, as it is for the 600-byte name below, so
  // callers must check for it before opening.
  for (const char* bad :
       {"..\\x.sav", "savedata\\..\\..\\x", "/etc/passwd", "\\x", "C:\\x", "a/../../b", ""}) {
    EXPECT_EQ(ResolveSavePath(bad), "") << bad;
  }
  EXPECT_EQ(ResolveSavePath(std::string(600, 'a')), "");
  // The 0x5C trail byte of 表 is not a separator, so "表.." is one ordinary component.
  EXPECT_EQ(ResolveSavePath(Jp("表..")), std::string("dev\\") + Jp("表.."));
  ResetFileLayerForTesting();
}

}  // namespace
}  // namespace sorvin::test
