// What a merge leaves where its result lands: a ring, sparks and a rising line, gone within a
// second of real time whatever pace the hive runs at, and never in the way of a tap.
#include "hive/merge_burst.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/engine.h"

namespace {

TEST(MergeBurstTest, ItIsGoneAfterItsTimeOfRealTimeAtAnyPace) {
    // Frozen by a tip, at normal pace and fast-forwarded twice over.
    for (const float scale : {0.0f, 1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        engine::NullPlatform platform;
        engine::Engine engine(platform);
        engine.RegisterScene("S", [](engine::Scene&) {});
        engine.LoadScene("S");
        engine.Frame();
        engine.Time().SetTimeScale(scale);
        auto* burst = engine.ActiveScene()->Create<game::MergeBurst>();
        burst->Line = game::LevelLine(2);
        const engine::Handle<game::MergeBurst> handle(burst);
        const int life = static_cast<int>(game::MergeBurst::kSeconds * 60);
        engine.RunFrames(life - 3);
        ASSERT_NE(handle.Get(), nullptr) << "still showing just before its time";
        engine.RunFrames(5);
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_EQ(engine.FindFirst<game::MergeBurst>(), nullptr);
    }
}

TEST(MergeBurstTest, TheRingWidensAndFadesAndTheLineIsDrawnOverIt) {
    float previous = 0.0f;
    for (float age = 0.0f; age <= game::MergeBurst::kSeconds; age += 0.05f) {
        const float r = game::MergeBurst::RingRadius(age);
        EXPECT_GE(r, previous);
        EXPECT_GE(r, game::MergeBurst::kRingStart);
        EXPECT_LE(r, game::MergeBurst::kRingEnd + 1e-5f);
        previous = r;
    }
    EXPECT_FLOAT_EQ(game::MergeBurst::RingRadius(0.0f), game::MergeBurst::kRingStart);
    EXPECT_FLOAT_EQ(game::MergeBurst::Opacity(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(game::MergeBurst::Opacity(game::MergeBurst::kSeconds), 0.0f);

    engine::NullPlatform platform;
    engine::Engine engine(platform);
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    engine.Frame();
    auto* burst = engine.ActiveScene()->Create<game::MergeBurst>();
    burst->Line = game::LevelLine(3);
    EXPECT_EQ(burst->Line, "Lv 3");
    engine::DrawList list;
    burst->Draw(list, engine::Camera{});
    int lines = 0;
    int texts = 0;
    for (const engine::DrawCommand& cmd : list.Commands()) {
        lines += cmd.kind == engine::DrawCommand::Kind::Line ? 1 : 0;
        if (cmd.kind == engine::DrawCommand::Kind::Text) {
            ++texts;
            EXPECT_EQ(cmd.text, std::string_view("Lv 3"));
        }
    }
    EXPECT_GT(lines, 8) << "the ring and its sparks";
    EXPECT_EQ(texts, 2) << "the line and its shade";
}

}  // namespace
