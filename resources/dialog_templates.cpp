// The dialog templates of the game: Player Select, Add Player, Finish, Result and History.
#include "resources/dialog_templates.h"

#include <array>
#include <cstddef>

#include "platform/platform.h"

namespace {

// Texts in code page 932. A literal is split where a hex escape would swallow the next letter.
// clang-format off
constexpr const char kFontFace[] = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";  // ＭＳ Ｐゴシック
// Every template below pairs this point size with kFontFace.
constexpr int kFontPoints = 9;

// clang-format off
constexpr ControlTemplate kPlayerSelectControls[] = {
    // プレイヤーを選択してください
    {ControlKind::Static, kPlayerSelectPrompt, 7, 7, 173, 8,
     "\x83v\x83\x8C\x83" "C\x83\x84\x81[\x82\xF0\x91I\x91\xF0\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2",
     // clang-format on
     kStyleNone},
    {ControlKind::Static, kNoControlId, 7, 29, 31, 8, "Player  :", kStyleCentre},
    {ControlKind::ComboBox, kPlayerCombo, 38, 27, 96, 102, "", kStyleVScroll},
    {ControlKind::Button, kAddButton, 138, 21, 21, 13, "Add", kStyleNone},
    {ControlKind::Button, kDeleteButton, 160, 21, 20, 13, "Del", kStyleNone},
    {ControlKind::Button, kRefreshButton, 138, 35, 42, 13, "\x8DX\x90V", kStyleNone},  // 更新
    {ControlKind::Button, plat::kIdOk, 138, 62, 42, 14, "OK", kStyleDefaultButton},
};
// clang-format on

constexpr ControlTemplate kAddPlayerControls[] = {
    // 名前を入力してください
    {ControlKind::Static, kNoControlId, 5, 7, 141, 8,
     "\x96\xBC\x91O\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2", kStyleNone},
    {ControlKind::Static, kNoControlId, 7, 29, 45, 8, "Player Name :", kStyleNone},
    {ControlKind::Edit, kNameEdit, 52, 27, 94, 12, "", kStyleBorder | kStyleAutoHScroll},
    {ControlKind::Button, plat::kIdOk, 51, 50, 46, 14, "OK", kStyleDefaultButton},
    {ControlKind::Button, plat::kIdCancel, 98, 50, 48, 14, "\xB7\xAC\xDD\xBE\xD9", kStyleNone},  // ｷｬﾝｾﾙ
};

// The "Top 10" block that Finish and Result share: the group box, four column captions, then
// for the rows 0 to 9 their labels, records, misses and dates. Value fields hold "Static" until
// the dialog fills them.
constexpr int kTopTenRows = 10;
// The block holds 5 fixed controls (the group box and four column captions) plus four per row, 45
// in all.
constexpr std::size_t kTopTenCount = 5 + 4 * kTopTenRows;
constexpr const char* kRowLabels[kTopTenRows] = {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."};

// Controls are grouped by column, not by row: all ten labels, then all record fields, then misses,
// then dates. The block is built at compile time, so Finish and Result each embed their own copy.
constexpr std::array<ControlTemplate, kTopTenCount> TopTenBlock() {
  std::array<ControlTemplate, kTopTenCount> block{};
  std::size_t n = 0;
  block[n++] = {ControlKind::GroupBox, kNoControlId, 7, 7, 150, 184, "Top 10", kStyleNone};
  block[n++] = {ControlKind::Static, kNoControlId, 12, 23, 15, 8, "\x8F\x87\x88\xCA", kStyleNone};  // 順位
  block[n++] = {ControlKind::Static, kNoControlId, 42, 23, 15, 8, "\x8BL\x98^", kStyleNone};        // 記録
  block[n++] = {ControlKind::Static, kNoControlId, 83, 23, 12, 8, "\x83~\x83X", kStyleNone};        // ミス
  block[n++] = {ControlKind::Static, kNoControlId, 123, 23, 15, 8, "\x93\xFA\x95t", kStyleNone};    // 日付
  for (int i = 0; i < kTopTenRows; ++i)
    block[n++] = {ControlKind::Static, kNoControlId, 15, 35 + 15 * i, 10, 10, kRowLabels[i], kStyleCentre};
  for (int i = 0; i < kTopTenRows; ++i)
    block[n++] = {ControlKind::Static, kRowRecordBase + i, 30, 35 + 15 * i, 32, 9, "Static", kStyleRight};
  for (int i = 0; i < kTopTenRows; ++i)
    block[n++] = {ControlKind::Static, kRowMissesBase + i, 70, 35 + 15 * i, 32, 9, "Static", kStyleRight};
  for (int i = 0; i < kTopTenRows; ++i)
    block[n++] = {ControlKind::Static, kRowDateBase + i, 110, 35 + 15 * i, 40, 9, "Static", kStyleRight};
  return block;
}

// Join puts the array's N entries first and then the M entries of the plain array. Joined with the
// Top 10 block, the shared controls always come before a dialog's own.
template <std::size_t N, std::size_t M>
constexpr std::array<ControlTemplate, N + M> Join(const std::array<ControlTemplate, N>& a,
                                                  const ControlTemplate (&b)[M]) {
  std::array<ControlTemplate, N + M> joined{};
  for (std::size_t i = 0; i < N; ++i) joined[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) joined[N + i] = b[i];
  return joined;
}

// Finish's own controls start at x 163, to the right of the Top 10 box, which ends at x 157.
constexpr ControlTemplate kFinishOwnControls[] = {
    {ControlKind::GroupBox, kNoControlId, 163, 7, 90, 143, "\x8D\xA1\x89\xF1\x82\xCC\x8C\x8B\x89\xCA",
     kStyleNone},  // 今回の結果
    // clang-format off
    {ControlKind::Static, kNoControlId, 175, 30, 24, 10, "\x8F\x87\x88\xCA\x81" "F", kStyleNone},  // 順位：
    {ControlKind::Static, kRunPlace, 200, 30, 40, 9, "Static", kStyleRight},
    {ControlKind::Static, kNoControlId, 175, 50, 22, 10, "\x8BL\x98^\x81" "F", kStyleNone},  // 記録：
    {ControlKind::Static, kRunRecord, 200, 50, 40, 9, "Static", kStyleRight},
    {ControlKind::Static, kNoControlId, 170, 90, 30, 10, "\x83X\x83s\x81[\x83h\x81" "F",
     kStyleNone},  // スピード：
    {ControlKind::Static, kRunSpeed, 200, 90, 25, 9, "Static", kStyleRight},
    {ControlKind::Static, kNoControlId, 230, 90, 18, 8, "\x91\xC5/\x95\xAA", kStyleNone},  // 打/分
    {ControlKind::Static, kNoControlId, 175, 110, 20, 10, "\x83~\x83X\x81" "F", kStyleNone},  // ミス：
    {ControlKind::Static, kRunMisses, 200, 110, 40, 9, "Static", kStyleRight},
    {ControlKind::Static, kNoControlId, 175, 128, 21, 10, "\x93\xFA\x95t\x81" "F", kStyleNone},  // 日付：
    // clang-format on
    {ControlKind::Static, kRunDate, 200, 128, 40, 9, "Static", kStyleRight},
    // Below the run's box: how the run compares with the previous one and the best.
    {ControlKind::Static, kRunComparison, 163, 158, 89, 9, "", kStyleCentre},
    {ControlKind::Button, plat::kIdOk, 163, 177, 89, 14, "OK", kStyleDefaultButton},
};

// Result's buttons sit below the Top 10 box (its bottom is at 191), at y 200 and y 218, inside the
// dialog's height of 239.
constexpr ControlTemplate kResultOwnControls[] = {
    {ControlKind::Button, plat::kIdOk, 7, 200, 149, 14, "OK", kStyleDefaultButton},
    {ControlKind::Button, kHistoryButton, 7, 218, 149, 14, "\x97\x9A\x97\xF0", kStyleNone},  // 履歴
};

// The picture's id lets HistoryDialogProc draw it. The close button carries kIdOk, so EndOnButton
// ends the dialog.
constexpr ControlTemplate kHistoryControls[] = {
    {ControlKind::Picture, kHistoryPicture, 7, 7, 300, 190, "", kStyleNone},
    {ControlKind::Button, plat::kIdOk, 237, 204, 70, 14, "\x95\xC2\x82\xB6\x82\xE9", kStyleDefaultButton},  // 閉じる
};

// Finish gets 45 + 14 = 59 controls, and Result gets 45 + 2 = 47. Both are fixed at compile time
// and handed out through .data() and .size().
constexpr auto kFinishControls = Join(TopTenBlock(), kFinishOwnControls);
constexpr auto kResultControls = Join(TopTenBlock(), kResultOwnControls);

// clang-format off
constexpr DialogTemplate kTemplates[] = {
    {kDialogPlayerSelect, "Player Select", 187, 83, kFontFace, kFontPoints, false, true,
     kPlayerSelectControls, static_cast<int>(std::size(kPlayerSelectControls))},
    {kDialogAddPlayer, "Add Player", 153, 71, kFontFace, kFontPoints, false, true, kAddPlayerControls,
     static_cast<int>(std::size(kAddPlayerControls))},
    {kDialogFinish, "Finish", 262, 201, kFontFace, kFontPoints, false, true, kFinishControls.data(),
     static_cast<int>(kFinishControls.size())},
    {kDialogResult, "Result", 163, 239, kFontFace, kFontPoints, true, false, kResultControls.data(),
     static_cast<int>(kResultControls.size())},
    {kDialogHistory, "History", 314, 225, kFontFace, kFontPoints, true, false, kHistoryControls,
     static_cast<int>(std::size(kHistoryControls))},
};
// clang-format on

}  // namespace

// This is a linear search over the five templates and returns null for an unknown id. The pointer
// refers to static storage and stays valid for the whole program run.
const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate& dialog : kTemplates) {
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}
