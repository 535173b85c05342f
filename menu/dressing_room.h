// The dressing room: a scene loaded over the main menu where the queen's skins are browsed in a
// row (drag it, or Next / Previous / the arrow keys), bought with crystals and put on.
#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "collectibles/selectable_skin.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

struct SkinPickerHelper {
    static constexpr const char* DressingRoomSceneName = "DressShop";
    // Real seconds between the room's last click and its scene going away.
    static constexpr double kCloseSeconds = 0.5;

    // Loads the room over the scenes shown; the request runs on `owner`.
    static void LoadDressikngRoom(engine::Object* owner);
    // Unloads the room after kCloseSeconds of real time; the wait runs on `owner`.
    static void UnloadDressingRoom(engine::Object* owner);
};

// One skin of the row: a copy of a catalogue skin and its picture, which bobs while it is the
// selected skin and owned.
class SkinEntry : public engine::Widget {
public:
    SelectableSkin* Skin = nullptr;
    engine::Image* Picture = nullptr;

    void Spin();
    void Stop();
    [[nodiscard]] bool Spinning() const { return spinning_; }
    void Update() override;

private:
    bool spinning_ = false;
    float spinTime_ = 0.0f;
};

class SkinPicker : public engine::Widget {
public:
    static constexpr float kSelectedSize = 200.0f;
    static constexpr float kEntrySize = 100.0f;
    static constexpr float kGap = 60.0f;
    // An entry whose centre comes this close to the centre is selected.
    static constexpr float kCentreZone = 50.0f;

    SelectableSkin* CurrentSkin = nullptr;
    engine::ListLayout* SkinList = nullptr;
    float SkinListStartPos = 0.0f;
    bool Dragging = false;
    engine::Vec2 StartDrag;
    // The selection point, in the room's coordinates.
    engine::Vec2 Center;
    engine::Text* Name = nullptr;
    engine::Button* BuyUseButton = nullptr;
    engine::Text* BuyUseText = nullptr;
    // Takes the button's place while the centred skin is the one she wears: nothing to do.
    engine::Widget* WornLabel = nullptr;
    engine::Widget* UseDetails = nullptr;
    engine::Text* UseDetailsText = nullptr;
    engine::Widget* BuyDetails = nullptr;
    engine::Text* BuyDetailsText = nullptr;
    engine::Color LockedColor = engine::Color::Rgb(0x8A8078);
    engine::Color UnlockedColor = engine::Color::White();
    std::optional<std::vector<int>> UnlockedSkinIds;
    std::vector<engine::Button*> SceneButtons;

    void Start() override;
    void Update() override;

    void SetupShop();
    void SelectSkin(SelectableSkin* skin);
    void CenterOnCurrentSkin();
    void UpdateColors();
    [[nodiscard]] bool SkinUnlocked(const SelectableSkin& skin) const;
    [[nodiscard]] bool CheckPremium(const SelectableSkin& skin) const;
    // The skin the queen wears now.
    [[nodiscard]] bool SkinWorn(const SelectableSkin& skin) const;
    void BuyUseClick();
    void CloseShopClickeD();
    void EnableButtons();
    void DisableButtons();
    // Steps the selection by `step` entries along the row and centres on it; at either end of
    // the row it says so.
    void Step(int step);
    // A tap on an entry's picture (not the end of a drag): another skin comes to the middle,
    // the one there says what it is.
    void EntryTapped(SkinEntry* entry);
    // What the centred skin is to the player: worn, in the wardrobe, or its price.
    [[nodiscard]] std::string AboutCurrentSkin() const;

    [[nodiscard]] const std::vector<SkinEntry*>& Entries() const { return entries_; }
    // Where the row is, its left edge in the room's coordinates.
    [[nodiscard]] float RowX() const { return rowX_; }
    // The centre of entry `index` along the row, in the room's coordinates, as laid out now.
    [[nodiscard]] float EntryCentreX(size_t index) const;
    [[nodiscard]] bool Closing() const { return closing_; }

private:
    void MoveRow(float x);
    [[nodiscard]] int IndexOf(const SelectableSkin* skin) const;
    [[nodiscard]] SkinEntry* EntryOf(const SelectableSkin* skin) const;
    // Buy is offered only while it can be paid.
    void RefreshBuyButton();

    std::vector<SkinEntry*> entries_;
    float rowX_ = 0.0f;
    bool closing_ = false;
    bool dragMoved_ = false;
};

// Builds the room's scene: its canvas over the main menu and the picker.
void BuildDressingRoom(engine::Scene& scene);

}  // namespace game
