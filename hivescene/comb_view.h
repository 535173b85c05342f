// The hive camera's view of the comb as the HUD leaves it: the band of the screen between the
// HUD's top bar and its bottom panel, and framing the comb in it when a hive opens.
#pragma once

#include "hive/comb_framing.h"

namespace game {

class PinchZoom;
class SharedUI;

// Under the widgets the HUD lays across the top of the screen (the resource bar) and above its
// selection panel, read from the HUD's own layout, in reference pixels.
[[nodiscard]] ScreenBand HudFreeBand(const SharedUI& hud);

// Gives the camera the HUD's free band (the whole screen without a HUD) and frames the
// revealed comb in it.
void FrameCombUnderHud(PinchZoom& camera, const SharedUI* hud);

}  // namespace game
