// "While you were away": the account of what a hive did while it was closed, shown over the hive
// when it opens after a while (the time away, what the stock gained and lost to full storage,
// what came onto the comb, constructions finished, fast-forward used, honey made). One per hive
// scene that has something to tell, owned by the scene; the summary is the restore's, copied.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "hive/hive_pictures.h"
#include "hivescene/hive_snapshot.h"
#include "record/text_formats.h"  // AwayDuration

namespace game {

// Above the HUD and the hive's own effects, below the pause notice, the dialogs, the curtain
// and the tips.
inline constexpr int kAwaySortOrder = 780;

// One line of the account: its text, what qualifies it ("12 lost: storage full", or empty),
// and the picture of what it counts (none when there is no picture for it).
struct AwayLine {
    engine::PictureId icon = engine::kNoPicture;
    std::string text;
    std::string detail;
};
// The lines of everything that is not zero, in a fixed order.
[[nodiscard]] std::vector<AwayLine> AwayLines(const AwaySummary& summary,
                                              const HivePictures& pictures);

class AwayPanel : public engine::Object {
public:
    // Builds the panel in `scene` for `summary`; it shows as soon as no tip is showing, and
    // `onClose` (may be empty) runs once when the player closes it.
    static AwayPanel* Open(engine::Scene& scene, const AwaySummary& summary,
                           std::function<void()> onClose);

    // A tap anywhere or the Continue button: hides the panel, then runs `onClose`.
    void Close();
    [[nodiscard]] bool Shown() const;
    [[nodiscard]] const AwaySummary& Summary() const { return summary_; }
    // The summary as the automation's dump shows it.
    [[nodiscard]] nlohmann::ordered_json Describe() const;

    void Update() override;

    engine::Canvas* View = nullptr;
    engine::Button* ContinueButton = nullptr;

private:
    void Build(engine::Scene& scene);

    AwaySummary summary_;
    std::function<void()> onClose_;
    bool waiting_ = true;  // for the tips to be read
    bool closed_ = false;
};

}  // namespace game
