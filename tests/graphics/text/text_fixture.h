// Text drawing against the fake rasterizer, with the glyph cache files in a temporary save
// folder and every changed rectangle recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_store.h"
#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/text_render.h"
#include "host/file_layer.h"
#include "tests/graphics/text/fake_font.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeAllPages();
    ResetSharedHandlesForTesting();
    dirty().clear();
    // The sink captures nothing, so it reaches the list through the static dirty(). That list
    // outlives each test and has to be cleared above.
    SetDirtyRectSink([](TPage*, const TPageRect& r) { dirty().push_back(r); });
    previous_ = SetFontRasterizer(&fake_);
    SetFontMode(1);
    SetSaveFolder(folder_.path().string());
  }
  void TearDown() override {
    // Flushing comes first, while the save folder still names folder_ and the fake rasterizer is
    // still installed.
    FlushGlyphCache();
    ReleaseTextRenderState();
    // The global rasterizer pointer must let go of fake_ before this fixture object is destroyed,
    // or it would dangle.
    SetFontRasterizer(previous_);
    SetFontMode(1);
    SetSaveFolder("");
    SetDirtyRectSink(nullptr);
    FreeAllPages();
  }
  static std::vector<TPageRect>& dirty() {
    static std::vector<TPageRect> rects;
    return rects;
  }
  TFontStyle Style(std::string_view face = "Fake") {
    TFontStyle s;
    s.face = std::string(face);
    return s;
  }

  FakeRasterizer fake_;
  TempFolder folder_;

 private:
  IFontRasterizer* previous_ = nullptr;
};

}  // namespace sorvin::test
