// The game's dialog templates as data: one table that every backend builds its dialogs
// from. Controls are listed in keyboard order: Tab moves through the controls that take input
// (edit field, combo box, buttons) in table order, and the first of them has the focus when the
// dialog opens.
#pragma once

enum DialogTemplateId : int {
  kDialogPlayerSelect = 136,
  kDialogAddPlayer = 137,
  kDialogFinish = 138,
  kDialogResult = 143,
  kDialogHistory = 150,
};

constexpr int kNoControlId = -1;  // a control the game never addresses (IDC_STATIC)

// Ids of the controls, the same on every desktop. OK and ｷｬﾝｾﾙ carry the standard ids
// plat::kIdOk and plat::kIdCancel.
// "Player Select"
constexpr int kPlayerSelectPrompt = 1006;  // "プレイヤーを選択してください"
constexpr int kPlayerCombo = 1000;
constexpr int kAddButton = 1001;
constexpr int kDeleteButton = 1002;
constexpr int kRefreshButton = 1003;  // "更新"
// "Add Player"
constexpr int kNameEdit = 1003;
// The Top 10 of "Finish" and "Result": a row's fields are these plus the row, 0 to 9.
constexpr int kRowRecordBase = 1008;
constexpr int kRowMissesBase = 1018;
constexpr int kRowDateBase = 1028;
// The run just finished, in "Finish".
constexpr int kRunPlace = 1038;
constexpr int kRunRecord = 1039;
constexpr int kRunSpeed = 1040;
constexpr int kRunMisses = 1041;
constexpr int kRunDate = 1042;
// "Result": the button that opens the player's History window.
constexpr int kHistoryButton = 1043;
// "Finish": the run against the player's previous run and best.
constexpr int kRunComparison = 1044;
// "History": the picture of the player's runs and keys.
constexpr int kHistoryPicture = 1045;

// A Picture is drawn by the dialog procedure: it gets plat::kWmDrawItem whenever the picture
// must be drawn, and takes no input.
enum class ControlKind { Static, GroupBox, Edit, ComboBox, Button, Picture };

enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleCentre = 0x01,         // static text centred
  kStyleRight = 0x02,          // static text right-aligned
  kStyleDefaultButton = 0x04,  // the button that Enter presses
  kStyleBorder = 0x08,         // edit field with a border
  kStyleAutoHScroll = 0x10,    // edit field scrolling horizontally
  kStyleVScroll = 0x20,        // combo box list with a vertical scroll bar
};

struct ControlTemplate {
  ControlKind kind;
  int id;                   // kNoControlId when the game never addresses it
  int x, y, width, height;  // dialog units
  const char* text;         // code page 932
  unsigned style;           // ControlStyle flags
};

struct DialogTemplate {
  int id;
  const char* caption;   // code page 932
  int width, height;     // dialog units
  const char* fontFace;  // code page 932
  int fontPoints;
  bool systemMenu;  // a close box in the caption
  bool toolWindow;  // a tool-window frame
  const ControlTemplate* controls;
  int controlCount;
};

// The template with this id, or null.
const DialogTemplate* FindDialogTemplate(int id);
