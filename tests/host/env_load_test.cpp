#include <gtest/gtest.h>

#include "host/env_file.h"
#include "tests/host/file_layer_fixture.h"

namespace sorvin::test {
namespace {

using EnvLoadTest = FileLayerTest;

TEST_F(EnvLoadTest, SettingsFileIsReadFromTheDataSetsOnly) {
  Write("update/sorvin.env", "TITLEBAR  Demo|Game\r\nCLIENT_WIDTH 800\r\n[EOF]\r\nAFTER 1\r\n");
  WriteArc("data.arc", ArcVersion::kV2, {{"sorvin.env", "TITLEBAR Shadowed\n"}});
  ASSERT_EQ(RegisterArchiveSource("update", false), 0);
  ASSERT_EQ(RegisterArchiveSource("data", false), 1);
  FreeEnvFile();
  ASSERT_EQ(LoadEnvFile("sorvin.env"), 0);
  char title[64];
  EXPECT_STREQ(GetEnvString("TITLEBAR", title, sizeof title, ""), "Demo Game");
  EXPECT_EQ(GetEnvInt("CLIENT_WIDTH", 640), 800);
  EXPECT_EQ(GetEnvInt("AFTER", -1), -1);
  FreeEnvFile();
}

TEST_F(EnvLoadTest, SettingsInAnArchiveEndWithTheirMember) {
  // No [EOF] line: the member stored after the settings ("after.txt" sorts behind by name code)
  // must not be read as more settings.
  WriteArc("update.arc", ArcVersion::kV1,
           {{"sorvin.env", "TITLEBAR Packed\n"}, {"after.txt", "CLIENT_WIDTH 1\n"}});
  ASSERT_EQ(RegisterArchiveSource("update", false), 1);
  FreeEnvFile();
  ASSERT_EQ(LoadEnvFile("sorvin.env"), 0);
  char title[64];
  EXPECT_STREQ(GetEnvString("TITLEBAR", title, sizeof title, ""), "Packed");
  EXPECT_EQ(GetEnvInt("CLIENT_WIDTH", 640), 640);
  FreeEnvFile();
}

TEST_F(EnvLoadTest, LooseFileOutsideTheDataSetsIsNotAccepted) {
  Write("sorvin.env", "TITLEBAR Loose\n");
  boxes_.Answer(BoxAnswer::kCancel);  // Ffopen asks until the user gives up
  EXPECT_THROW(LoadEnvFile("sorvin.env"), QuitCalled);
  FreeEnvFile();
}

}  // namespace
}  // namespace sorvin::test
