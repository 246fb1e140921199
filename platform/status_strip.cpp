/*
 * Keeps one line of status text and draws it as an ImGui window along the bottom edge. Setting the
 * text only stores it and asks the screen window to repaint; DrawStatusStrip does the drawing and
 * must run inside an ImGui frame. Text set before the strip is created is ignored.
 */
#include "platform/status_strip.h"

#include <imgui.h>

#include "platform/text_encoding.h"
#include "platform/window_screen.h"

namespace sorvin {
namespace {

struct StripState {
  bool exists = false;
  std::string text;   // CP932
  std::string shown;  // the same in UTF-8, converted once per change
};

StripState g_strip;

void Store(std::string_view text_cp932) {
  // Setting the same text again costs neither a conversion nor a repaint.
  if (text_cp932 == g_strip.text) return;
  g_strip.text = text_cp932;
  g_strip.shown = Cp932ToUtf8Lossy(text_cp932);
  if (Window* w = GetScreenWindow()) w->Invalidate();
}

}  // namespace

void CreateStatusStripWindow(std::string_view text_cp932) {
  g_strip.exists = true;
  Store(text_cp932);
}

bool HasStatusStrip() { return g_strip.exists; }

void SetStatusStripText(std::string_view text_cp932) {
  if (g_strip.exists) Store(text_cp932);
}

const std::string& GetStatusStripText() { return g_strip.text; }

void DrawStatusStrip() {
  if (!g_strip.exists) return;
  const ImGuiIO& io = ImGui::GetIO();
  // One UI line and a margin: the room the screen-mode layout keeps under the picture.
  const float height = ImGui::GetFrameHeight() + 8.0f;
  // A height of 28 on a display 480 high puts the top at 452. Position and size are given on each
  // draw, so the strip follows a resized display.
  ImGui::SetNextWindowPos(ImVec2(0.0f, io.DisplaySize.y - height));
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, height));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus;
  // TextUnformatted shows a '%' in the text as it is. End follows whatever Begin returns, as ImGui
  // requires.
  if (ImGui::Begin("##status_strip", nullptr, flags)) ImGui::TextUnformatted(g_strip.shown.c_str());
  ImGui::End();
}

void ResetStatusStripForTesting() { g_strip = StripState{}; }

}  // namespace sorvin
