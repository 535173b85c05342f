// What the main menu's screens say back to the player: a sound of the menu's bank, the reward
// flash, and the announcement that run-level data changed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class IndicatorBase;
class MainResourceOverlay;

// A sound of the main-menu bank; silent without the shared services.
void PlayMenuSound(const char* name);
// A sound of the hive's bank, for the honey the menu takes in or pays out.
void PlayStockSound(const char* name);
// Tells the open screens that run-level data changed.
void InvokeDataChanged();
// The shared reward flash with `text` (else one of the scene's), then `then` when it ends;
// without any flash `then` runs at once. `picturePath` shows above the text; "" for none.
void FlashReward(engine::Engine& engine, std::string text, std::function<void()> then,
                 std::string_view picturePath = {});

// Which of the main menu's counters a purchase or a gain flies to.
enum class MenuCounter { Honey, Smoke, Swarms, Crystals };

// Flies `picture` with `amount` beside it ("−10", "+1") from the middle of `from`, moved by
// `offset` (so that two flights from one button do not cover each other), to the main menu's
// counter, wherever the menu is; nothing while the counters are not shown.
void FlyToMenuCounter(engine::Engine& engine, MenuCounter counter, engine::PictureId picture,
                      const engine::Widget& from, std::string amount, engine::Vec2 offset = {});

// Where the two flights of a purchase that spends one thing and gives another start, about the
// button's middle: what it gives above, what it spends below.
inline constexpr engine::Vec2 kGivenOffset{0.0f, -70.0f};
inline constexpr engine::Vec2 kSpentOffset{0.0f, 70.0f};

}  // namespace game
