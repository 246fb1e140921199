// The font layer: faces chosen by their (Windows) names through fontconfig and drawn by FreeType
// as 1-bit glyphs, behaving like the non-antialiased GDI font calls the engine was made for.
// Characters are CP932 character indexes ((second << 8) | first for two bytes). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin::fonts {

// An 8-bit picture a glyph is drawn into; row y starts at bits + y * stride.
struct TGlyphTarget {
  uint8_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

class TRasterFont {
 public:
  // A face for the CP932 name, `height` pixels from cell top to bottom and `width` as the GDI
  // average character width (a full-width character advances 2 x width on the IPA faces; 0 keeps
  // the face's own proportions). A name no face answers to falls back to the Gothic face. Null
  // only when no usable face file exists at all, or for a height outside 1..4096.
  static std::unique_ptr<TRasterFont> Open(std::string_view face_cp932, int32_t height, int32_t width);
  ~TRasterFont();

  // The hinted advance of the character in pixels.
  int32_t Extent(uint32_t code);
  // Draws the character with its advance box centred on x (it starts at x - ceil(advance / 2), so
  // an odd box lands where the factor-1 copy reads it) and the cell top at y, writing 0 into
  // every ink pixel inside the target and nothing else.
  void Draw(uint32_t code, const TGlyphTarget& target, int32_t x, int32_t y);
  // The face file chosen (host path) and the face's family name, for reports and tests.
  const std::string& file() const;
  const std::string& family() const;

 private:
  struct Impl;
  explicit TRasterFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Makes the faces in a font file selectable by name for the rest of the process. False when the
// file is not a font fontconfig and FreeType can read.
bool AddAppFontFile(const std::string& host_path);
// Forgets every file added above.
void ClearAppFonts();

// The Unicode character of a CP932 index; 0 when the index is no CP932 character.
char32_t Cp932IndexToUnicode(uint32_t code);

// The host path and face index fontconfig picks for a CP932 face name (the same choice Open
// makes); empty path when none. For the benchmark's plain FreeType baseline and for tests.
struct TFaceFile {
  std::string path;
  int32_t index = 0;
};
TFaceFile MatchFaceFile(std::string_view face_cp932);

}  // namespace sorvin::fonts
