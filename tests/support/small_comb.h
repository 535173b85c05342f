// A blank scene to build small combs in: the fixture of the grid, cell and placed-thing tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "hive/hex_map_script.h"

namespace testing_support {

class SmallCombTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        engine.RegisterScene("Comb", [](engine::Scene&) {});
        engine.LoadScene("Comb");
        engine.Frame();
        scene = engine.ActiveScene();
    }
    // A hidden field of cols x rows cells in the scene.
    game::HexMapScript* NewMap(int cols, int rows) {
        game::HexMapSettings settings;
        settings.MaxCols = cols;
        settings.Rows = rows;
        return scene->Create<game::HexMapScript>(settings);
    }

    engine::NullPlatform platform;
    engine::Engine engine{platform};
    engine::Scene* scene = nullptr;
};

}  // namespace testing_support
