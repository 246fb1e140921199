/*
 * Builds the menu bar of each edition as a tree of menu nodes, from constant tables and one
 * switch. BuildMenuBar sets up a BarBuilder for the edition, which turns lists of command ids into
 * items by looking up each label and passing it through Jp; Join then strings popups and bare
 * items into one top-level row. A second table maps editions to resource names and back. No state
 * is kept between calls, so each call builds a fresh tree.
 */
#include "host/menu_resources.h"

#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// One command's label with its two edition variants. The uxa and qel columns are consulted for
// kUxa and kQel alone; the other three editions read the label column. For 40013, kUxa shows its
// own text, while kQel finds null and falls back to label.
struct LabelRow {
  uint32_t id;
  const char* label;
  const char* uxa;  // null: as label
  const char* qel;
};

// Labels as the resources carry them (UTF-8 here, CP932 in the model).
constexpr LabelRow kLabels[] = {
    {40001, "終了(&X)\tAlt+F4", nullptr, nullptr},
    {40002, "フルスクリーン(&F)\tF4", "フルスクリーン(&F)\tF2", nullptr},
    {40003, "ウインドウ(&W)\tAlt+Enter", nullptr, nullptr},
    {40004, "バージョン情報(&A)...", nullptr, nullptr},
    {40005, "スピード設定(&P)...", nullptr, nullptr},
    {40006, "サウンド設定(&V)...", nullptr, nullptr},
    {40007, "画面の保存(&T)...\tF5", nullptr, nullptr},
    {40008, "強制スキップ(F8)", nullptr, nullptr},
    {40009, "セーブ(&S)\tF2", "セーブ(&S)\tF4", nullptr},
    {40010, "ロード(&O)\tF3", "ロード(&O)\tF5", nullptr},
    {40011, "名前を付けてセーブ(&A)\tAlt+F2", nullptr, nullptr},
    {40012, "名前で指定してロード(&L)\tAlt+F3", nullptr, nullptr},
    {40013, "既読スキップ(F7)", "スキップ(F7)", nullptr},
    {40014, "オートプレイ(F6)", "オートモード(F6)", "オートプレイ\tF6"},
    {40015, "バックログ(F8)", nullptr, nullptr},
    {40017, "タイトルへ戻る(&B)", nullptr, nullptr},
    {40018, "普通(&0)", nullptr, nullptr},
    {40019, "ピリ辛(&1)", nullptr, nullptr},
    {40020, "大辛(&2)", nullptr, nullptr},
    {40021, "激辛(&3)", nullptr, nullptr},
    {40022, "新宿歌舞伎町(&4)", nullptr, nullptr},
    {40023, "ゆっくり(&0)", nullptr, nullptr},
    {40024, "普通(&1)", nullptr, nullptr},
    {40025, "せっかち(&2)", nullptr, nullptr},
    {40026, "瞬時(&3)", nullptr, nullptr},
    {40028, "ヘルプ(&H)", nullptr, nullptr},
    {40030, "設定(F9)", "コンフィグ(F3)", "コンフィグ(&F)...\tF9"},
    {40034, "スクリーン詳細設定(&O)...", nullptr, nullptr},
    {40035, "フォント設定(&F)...", "フォント(&O)", nullptr},
    {40037, "エラーログを開く(&E)", nullptr, nullptr},
    {40038, "音声個別設定(&C)...", nullptr, nullptr},
    {40039, "ジョイスティック使用(&J)", nullptr, nullptr},
    {40040, "ムービーを禁止(&M)", nullptr, nullptr},
    {40041, "ユーザーサポート(&U)...", nullptr, nullptr},
    {40042, "ヘルプ(&H)\tF1", nullptr, nullptr},
    {40045, "Qセーブ(&S)", nullptr, nullptr},
    {40046, "Qロード(&L)", nullptr, nullptr},
    {40047, "前の選択に戻る(&P)", nullptr, nullptr},
    {40048, "次の選択に飛ぶ(&N)", nullptr, nullptr},
    {40049, "ワイドモード(&M)", nullptr, nullptr},
};

struct ResourceName {
  TMenuEdition edition;
  const char* name;
};
// The kMain row has to stay first, because MenuResourceNameOf returns row 0 for an edition it
// can't find.
constexpr ResourceName kResources[] = {
    {TMenuEdition::kMain, "SORVIN_MAIN"},
    {TMenuEdition::kZepa, "SORVIN_MAIN_ZEPA"},
    {TMenuEdition::kUxa, "SORVIN_MAIN_UXA"},
    {TMenuEdition::kQel, "SORVIN_MAIN_QEL"},
    {TMenuEdition::kNoConfig, "SORVIN_MAIN_NOCONFIG"},
};

// Holds the edition, so that the id lists in BuildMenuBar need no label choice of their own.
// Adding a command means a row in kLabels as well as its id in a list.
class BarBuilder {
 public:
  explicit BarBuilder(TMenuEdition e) : edition_(e) {}

  // Ids in order; 0 is a separator.
  std::vector<MenuNode> Items(std::initializer_list<uint32_t> ids) const {
    std::vector<MenuNode> out;
    // As 0 stands for a separator, it can't serve as a command id in these lists.
    for (uint32_t id : ids) out.push_back(id ? Item(id) : MenuSeparator());
    return out;
  }
  MenuNode Item(uint32_t id) const { return MenuCommand(id, Jp(Label(id))); }
  MenuNode Popup(const char* label, std::vector<MenuNode> children) const {
    return MenuPopup(Jp(label), std::move(children));
  }
  // A braced list of ids takes this overload; a list of finished nodes, such as the two nested
  // popups of the kZepa bar, takes the one above.
  MenuNode Popup(const char* label, std::initializer_list<uint32_t> ids) const {
    return Popup(label, Items(ids));
  }

 private:
  const char* Label(uint32_t id) const {
    // A linear search that stops at the first row with the id, so a second row for the same id
    // would have no effect.
    for (const LabelRow& r : kLabels) {
      if (r.id != id) continue;
      if (edition_ == TMenuEdition::kUxa && r.uxa) return r.uxa;
      if (edition_ == TMenuEdition::kQel && r.qel) return r.qel;
      return r.label;
    }
    // An id without a row still becomes an item with its command id, but with an empty label.
    return "";
  }
  TMenuEdition edition_;
};

// Appends the groups in order. For kUxa, two popups, four bare items and one help popup give seven
// top-level entries. The nodes are copied, since the elements of an initializer_list are const and
// can't be moved out.
std::vector<MenuNode> Join(std::initializer_list<std::vector<MenuNode>> parts) {
  std::vector<MenuNode> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

// The comparison is exact, including case. On false, *out is left as it was, so the caller must
// supply its own fallback.
bool MenuEditionOfResource(std::string_view name, TMenuEdition* out) {
  for (const ResourceName& r : kResources)
    if (name == r.name) {
      *out = r.edition;
      return true;
    }
  return false;
}

const char* MenuResourceNameOf(TMenuEdition edition) {
  for (const ResourceName& r : kResources)
    if (r.edition == edition) return r.name;
  return kResources[0].name;
}

// Each case lists the fullest bar of its edition; TrimMenu later deletes the optional items by id.
// An id moved between a popup and the top level keeps its command, as 40014 shows: kQel has it
// inside the file popup, the others as a bare item.
std::vector<MenuNode> BuildMenuBar(TMenuEdition e) {
  BarBuilder b(e);
  switch (e) {
    // The runs 40023 to 40026 and 40018 to 40022 must stay consecutive and in this order, because
    // UpdateMenuState finds the item to check by its offset from the first id.
    case TMenuEdition::kZepa:
      return Join(
          {{b.Popup("ファイル(&F)", {40009, 40010, 0, 40007, 0, 40017, 40001}),
            b.Popup("スクリーン(F4)", {40002, 40003, 40049})},
           b.Items({40014, 40013, 40015}),
           {b.Popup("麻雀設定(&O)", {b.Popup("麻雀ゲームスピード(S)", {40023, 40024, 40025, 40026}),
                                     b.Popup("フリーモード難易度(&L)", {40018, 40019, 40020, 40021, 40022})}),
            b.Popup("ヘルプ(&H)", {40028, 40004, 40037})}});
    case TMenuEdition::kUxa:
      return Join({{b.Popup("ファイル(&F)", {40009, 40010, 0, 40007, 40039, 40040, 0, 40017, 40001}),
                    b.Popup("スクリーン(&S)", {40002, 40003, 40049, 40034})},
                   b.Items({40035, 40030, 40014, 40013}),
                   {b.Popup("ヘルプ(&H)", {40042, 40004, 40041, 40037})}});
    case TMenuEdition::kQel:
      return Join({{b.Popup("ファイル(&F)",
                            {40009, 40010, 0, 40014, 40030, 0, 40007, 40039, 40040, 0, 40017, 40001})},
                   b.Items({40045, 40046, 40013, 40008, 40047, 40048}),
                   {b.Popup("ヘルプ(&H)", {40028, 40004, 40037})}});
    case TMenuEdition::kNoConfig:
      return Join(
          {{b.Popup("ファイル(&F)", {40009, 40011, 40010, 40012, 0, 40007, 40039, 40040, 0, 40017, 40001}),
            b.Popup("画面設定(&S)", {40002, 40003, 40049, 40034})},
           b.Items({40014, 40013, 40008, 40030, 40047}),
           {b.Popup("ヘルプ(&H)", {40028, 40004, 40037})}});
    case TMenuEdition::kMain:
    // A value outside the enumeration also gets the kMain bar, in line with the fallback of
    // MenuResourceNameOf.
    default:
      return Join({{b.Popup("ファイル/設定(&F)", {40009, 40011, 40010, 40012, 0, 40007, 40039, 40040, 0,
                                                  40005, 40006, 40038, 40035, 0, 40017, 40001}),
                    b.Popup("画面設定(&S)", {40002, 40003, 40049, 40034})},
                   b.Items({40014, 40013, 40008, 40047}),
                   {b.Popup("ヘルプ(&H)", {40028, 40004, 40037})}});
  }
}

}  // namespace sorvin
