// Where everything sits on the 609 x 282 editor surface, and the geometry of each
// family of pictures relative to its control's position. The backgrounds, the
// preview sheets and the generated anchor header all read these tables.
#pragma once

#include <cstdint>

#include "guikit/zoom.h"

namespace skin {

constexpr int kEditorWidth = 609;
constexpr int kEditorHeight = 282;
constexpr int kKnobFrames = 97;
constexpr double kKnobFrame0Turns = 0.625;
// Turns covered by the whole strip: 0.75 * 98 / 97 of a turn, clockwise.
constexpr double kKnobTurnsCovered = -0.75773197;
constexpr double kFaderTravel = 437;
// Needle sweep in turns (value 0 .. 1), clockwise from straight up.
constexpr double kNeedleSpan = 0.3175;
constexpr double kNeedleOffset = -0.135;

struct BackgroundPlace {
  const char* name;
  int width, height;
  int left, top;  // where it is shown (a tip page where its band would be)
};

constexpr BackgroundPlace kBackgrounds[12] = {
    {"bkg_24_master", 147, 229, 0, 0},     {"bkg_24_top", 462, 36, 147, 0},
    {"bkg_24_band1", 115, 193, 147, 36},   {"bkg_24_band2", 114, 193, 262, 36},
    {"bkg_24_band3", 114, 193, 376, 36},   {"bkg_24_band4", 119, 193, 490, 36},
    {"bkg_24_tip1", 114, 193, 262, 36},    {"bkg_24_tip2pc", 114, 193, 376, 36},
    {"bkg_24_tip3", 119, 193, 490, 36},    {"bkg_24_edit", 117, 53, 0, 229},
    {"bkg_24_presets", 239, 53, 117, 229}, {"bkg_24_info", 253, 53, 356, 229},
};

// Picture geometry: the picture's top-left corner sits at control position + anchor;
// the pivot (picture coordinates, pixel edges at whole numbers) is the point a
// turned picture turns about, at control position + anchor + pivot.
struct Family {
  const char* id;
  int width, height;
  int anchor_x, anchor_y;
  double pivot_x, pivot_y;
};

enum FamilyId {
  kKnobFrame, kKnobBack, kKnobActive, kFaderCap, kFaderTrack, kStereoSwitch, kWideSwitch, kWideSwitchFront,
  kSoloSwitch, kLamp, kClipLamp, kNeedle, kMeterFace, kMeterCover, kMarker, kProgramButton, kSetupButton, kSmallKnob,
  kSmallKnobPointer, kFamilyCount
};

constexpr Family kFamilies[kFamilyCount] = {
    {"KnobFrame", 31, 31, -15, -15, 15.5, 15.5},
    {"KnobBack", 39, 39, -19, -19, 19.5, 19.5},
    {"KnobActive", 39, 39, -19, -19, 19.5, 19.5},
    {"FaderCap", 9, 7, -4, -3, 4.5, 3.5},
    {"FaderTrack", 452, 7, -4, -3, 4.5, 3.5},
    {"StereoSwitch", 17, 17, 0, 0, 8.5, 8.5},
    {"WideSwitch", 57, 33, -16, -5, 28.5, 11.5},
    {"WideSwitchFront", 57, 33, -16, -5, 28.5, 11.5},
    {"SoloSwitch", 31, 18, -4, -3, 15.5, 9.0},
    {"Lamp", 17, 17, -8, -8, 8.5, 8.5},
    // The clip diode shows the same lamp with its top on the top of the diode's hit area.
    {"ClipLamp", 17, 17, -8, -5, 8.5, 8.5},
    // The needle turns about a point low in the face, (-1.5, -25.5) from the
    // meter's position, so that its whole sweep shows in the 46 x 37 face.
    {"Needle", 5, 24, -4, -49, 2.5, 23.5},
    {"MeterFace", 46, 37, -23, -59, 21.5, 33.5},
    {"MeterCover", 46, 37, -23, -59, 21.5, 33.5},
    {"Marker", 11, 11, -3, 0, 5.5, 5.5},
    {"ProgramButton", 13, 13, 0, 0, 6.5, 6.5},
    {"SetupButton", 57, 14, 0, 0, 28.5, 7.0},
    {"SmallKnob", 27, 27, -13, -14, 13.5, 13.5},
    {"SmallKnobPointer", 5, 5, -2, -2, 2.5, 2.5},
};

enum ControlKind { kCtlKnob, kCtlFader, kCtlStereo, kCtlWide, kCtlSolo, kCtlLamp, kCtlDiode, kCtlMeter,
                   kCtlProgram, kCtlPanelLamp, kCtlSmallKnob, kCtlDisplay, kCtlSetup };

struct Control {
  ControlKind kind;
  int x, y;           // editor position
  const char* label;  // printed on the background ("" when the picture carries it)
  int band;           // 0..3, or -1 for the master column and the panels
  double value;       // the parameter's default, normalised
  int scale_ticks;    // knob scale: number of marks
};

// Presets panel controls are placed in the panel's group, the setup button in the
// info panel's group; their positions below are already on the editor surface.
constexpr int kPresetsLeft = 117, kPresetsTop = 229;
constexpr int kInfoLeft = 356, kInfoTop = 229;

constexpr double kToneFreqDefault = 0.6609640474;
constexpr double kFeedbackFreqDefault = 0.6666666667;
constexpr double kMasterDefault = 0.8370612652;
constexpr double kBandVolumeDefault = 0.5187132600;

constexpr Control kMasterControls[] = {
    {kCtlWide, 26, 8, "OVERSAMPLING", -1, 0, 0},
    {kCtlKnob, 94, 22, "MASTER", -1, kMasterDefault, 11},
    {kCtlDiode, 126, 20, "CLIP", -1, 0, 0},
    {kCtlLamp, 68, 44, "", -1, 0, 0},
    {kCtlKnob, 35, 72, "FREQ", -1, kToneFreqDefault, 11},
    {kCtlKnob, 94, 72, "SHAPE", -1, 0, 11},
    {kCtlLamp, 92, 107, "", -1, 0, 0},
    {kCtlKnob, 35, 135, "FREQ", -1, kFeedbackFreqDefault, 11},
    {kCtlKnob, 94, 135, "AMOUNT", -1, 0, 11},
    {kCtlLamp, 120, 169, "", -1, 0, 0},
    {kCtlKnob, 35, 197, "PHASE", -1, 0, 11},
    {kCtlStereo, 112, 188, "BOOST", -1, 0, 0},
    {kCtlFader, 162, 10, "", -1, 1.0, 0},
    {kCtlFader, 162, 20, "", -1, 1.0, 0},
    {kCtlFader, 162, 30, "", -1, 1.0, 0},
};

constexpr int kBandKnobStep = 114;
constexpr int kSoloX[4] = {226, 340, 455, 569};

// One band's controls at band 1's positions; the others are kBandKnobStep apart
// (the solo switches use kSoloX).
constexpr Control kBandControls[] = {
    {kCtlSolo, 226, 39, "", 0, 0, 0},
    {kCtlKnob, 230, 82, "VOLUME", 0, kBandVolumeDefault, 11},
    {kCtlMeter, 180, 118, "", 0, 0, 0},
    {kCtlKnob, 177, 136, "CHARACTER", 0, 0.5, 11},
    {kCtlKnob, 230, 136, "INTENSITY", 0, 0, 11},
    {kCtlKnob, 177, 197, "DRIVE", 0, 1.0 / 3.0, 11},
    {kCtlKnob, 230, 197, "CURVE", 0, 0, 13},
};

constexpr Control kPanelControls[] = {
    {kCtlProgram, kPresetsLeft + 14, kPresetsTop + 16, "", -1, 0, 0},
    {kCtlPanelLamp, kPresetsLeft + 93, kPresetsTop + 22, "", -1, 0, 0},
    {kCtlDisplay, kPresetsLeft + 135, kPresetsTop + 28, "", -1, 0, 0},
    {kCtlSmallKnob, kPresetsLeft + 153, kPresetsTop + 31, "", -1, 0.1, 0},
    {kCtlPanelLamp, kPresetsLeft + 184, kPresetsTop + 22, "LOAD", -1, 0, 0},
    {kCtlPanelLamp, kPresetsLeft + 213, kPresetsTop + 22, "SAVE", -1, 0, 0},
    {kCtlSetup, kInfoLeft + 181, kInfoTop + 36, "", -1, 0, 0},
};

// Program button i sits at ((i mod 4) * 16 + 14, (i div 4 + 1) * 16) in the presets panel.
inline int program_button_x(int i) { return kPresetsLeft + (i % 4) * 16 + 14; }
inline int program_button_y(int i) { return kPresetsTop + (i / 4 + 1) * 16; }

// Accent colours: the master column and the four bands.
constexpr uint32_t kMasterAccent = 0xF0435A;
constexpr uint32_t kBandAccent[4] = {0xFF8C2E, 0xFFD23F, 0x3DDC97, 0x3FB6FF};
constexpr uint32_t kPanelAccent = 0x22D3EE;

// Texts the editor draws over the skin while it runs, in the skin's fonts
// ("font_03" unless said otherwise). Positions are editor pixels at 100 %; the
// generated header gives them at every zoom (kSkinOverlay), scaled as the
// layout is, the cap's grab area outward.
struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

// The value readout: one line "name value label" on a dark plate, centred under
// the hit box of the control being set, its top `kReadoutGap` below the box's
// bottom; a knob's plate covers its caption, the box's lowest rows. A split
// slider's readout takes the place of its frequency label.
constexpr int kReadoutHeight = 14;
constexpr int kReadoutPadding = 5;   // between the plate's side and the text
constexpr int kReadoutTextTop = 1;   // the glyph cell's top below the plate's top
constexpr int kReadoutGap = 1;
constexpr int kReadoutKnobGap = -2;
constexpr int kReadoutMinWidth = 60;
// The line editor opened on a control lies over the readout's value (the name
// stays in sight), at least this wide.
constexpr int kReadoutEditWidth = 64;

// The split sliders' frequency labels: a plate beside the cap, on the side with
// room for it, vertically centred on the track.
constexpr int kSplitLabelHeight = 10;
constexpr int kSplitLabelPadding = 3;
constexpr int kSplitLabelGap = 3;     // between the cap picture and the plate
constexpr int kSplitLabelTextTop = -1;
// Where a press grabs a split slider's cap, relative to the slider's position and
// moved with the cap: 15 x 13 pixels around the 9 x 7 cap picture, reaching
// higher than lower so that the bottom slider's stays inside the strip (the
// top row lies on the track above, where the editor lets the cap come first).
constexpr Box kSplitCapGrab = {-7, -7, 8, 6};

// The current program: number and name in "font_04" on the info panel's display window.
constexpr Box kProgramDisplay = {kInfoLeft + 8, kInfoTop + 6, kInfoLeft + 245, kInfoTop + 24};
constexpr int kProgramTextLeft = 6;  // from the window's left edge
constexpr int kProgramTextTop = 2;

// The meters' figures, in dB (drawn without their minus sign; 0 in red), and the
// size of their condensed bold face.
constexpr int kMeterFigures[3] = {-20, -10, 0};
constexpr double kMeterFigureSize = 8.0;

// Colours (0xRRGGBB) of what the editor draws: the readouts, the program display,
// and the menus and line editor, which take the skin's dark look.
constexpr uint32_t kReadoutPlate = 0x0E1013;
constexpr uint32_t kReadoutEdge = 0x4A515B;
constexpr uint32_t kReadoutName = 0xA9B0BA;
constexpr uint32_t kReadoutValue = 0xFFFFFF;
constexpr uint32_t kSplitLabelPlate = 0x0A0B0D;
constexpr uint32_t kSplitLabelText = 0xD8DCE2;
constexpr uint32_t kProgramText = kPanelAccent;
constexpr uint32_t kProgramNumber = 0x8FEAF7;
constexpr uint32_t kUiFace = 0x23272D;
constexpr uint32_t kUiText = 0xDDE1E6;
constexpr uint32_t kUiGreyText = 0x6E757F;
constexpr uint32_t kUiHover = 0x1C6A78;
constexpr uint32_t kUiHoverText = 0xFFFFFF;
constexpr uint32_t kUiEdgeLight = 0x4A515B;
constexpr uint32_t kUiEdgeDark = 0x0A0B0D;
constexpr uint32_t kUiField = 0x0E1013;
constexpr uint32_t kUiSelection = kPanelAccent;
constexpr uint32_t kUiSelectedText = 0x0E1013;

// The knob frame index that shows a normalised value (the pot's own rule).
int knob_frame_for(double value);

// A family's pictures at a zoom. They are drawn by the 100 % code scaled by the
// zoom and moved by (shift_x, shift_y) device pixels, so that the picture's
// origin (control position + anchor at 100 %) lands exactly on the zoomed
// control position plus the zoomed anchor, a whole pixel; the pivot follows.
struct ZoomedFamily {
  int width, height;
  int anchor_x, anchor_y;
  double pivot_x, pivot_y;
  double shift_x, shift_y;
};
ZoomedFamily zoomed(const Family& f, const guikit::Zoom& zoom);

// A background at a zoom: its edges are the zoomed edges of the 100 % surface,
// and its drawing is moved by the shift so that it continues its neighbours'.
struct ZoomedPlace {
  int left, top, width, height;
  double shift_x, shift_y;
};
ZoomedPlace zoomed(const BackgroundPlace& b, const guikit::Zoom& zoom);

// In 100 % units, the point the zoom puts a control at, for drawing around a
// control on a background: it lands on the zoomed control position.
inline double snap(int v, const guikit::Zoom& zoom) { return zoom.at(v) / zoom.factor(); }

}  // namespace skin
