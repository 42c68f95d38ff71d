#pragma once

// The plug-in's own URIs: the plug-in, its editor, its presets and the keys
// of its saved state all live under one address of ours.
#define BRAKMORPH_LV2_URI "https://www.velmora-audio.example/plugins/brakmorph"
#define BRAKMORPH_LV2_UI_URI BRAKMORPH_LV2_URI "/ui"
#define BRAKMORPH_LV2_PRESET_URI BRAKMORPH_LV2_URI "/presets/"  // followed by the program number
#define BRAKMORPH_LV2_STATE_BANK BRAKMORPH_LV2_URI "/state#bank"
#define BRAKMORPH_LV2_STATE_PROGRAM BRAKMORPH_LV2_URI "/state#program"
#define BRAKMORPH_LV2_STATE_CONTROL_MAP BRAKMORPH_LV2_URI "/state#controlMap"
// The module holding the plug-in and its editor, inside the bundle.
#define BRAKMORPH_LV2_BINARY "Brakmorph.so"
