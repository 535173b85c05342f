// The engine of one run: scenes and their objects, the frame loop, time, routines, input, the
// random generator, UI, drawing, sound, physics and the shipped files. The app owns one; tests make
// their own with a NullPlatform. The frame, in order:
//   1. platform events (input, pause/resume/quit notifications)
//   2. clocks advance; scene loads asked for in the previous frame happen
//   3. UI input (buttons, sliders), physics step with its contact callbacks
//   4. Start of new objects, Update of every active object (creation order)
//   5. routines, then LateUpdate
//   6. objects destroyed during the frame leave play (OnDestroy)
//   7. drawing: world objects by sorting order, then canvases by sort order; sound mixing
//   8. FrameEnded (also at the end of a paused frame)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace engine {

class PhysicsWorld;
class UISystem;
class AudioSystem;

enum class LoadMode { Single, Additive };

class Engine {
public:
    explicit Engine(Platform& platform, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- subsystems ---
    [[nodiscard]] Clock& Time() { return clock_; }
    [[nodiscard]] WallClock& Wall() { return *wallClock_; }
    void SetWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
    [[nodiscard]] InputState& Input() { return input_; }
    [[nodiscard]] Random& Rng() { return random_; }
    [[nodiscard]] RoutineScheduler& Routines() { return routines_; }
    [[nodiscard]] UISystem& UI() { return *ui_; }
    [[nodiscard]] PhysicsWorld& Physics() { return *physics_; }
    [[nodiscard]] AudioSystem& Audio() { return *audio_; }
    [[nodiscard]] PictureLibrary& Pictures() { return pictures_; }
    [[nodiscard]] Camera& MainCamera() { return camera_; }
    [[nodiscard]] const DrawList& LastFrame() const { return drawList_; }
    [[nodiscard]] Platform& GetPlatform() { return platform_; }
    // The program's shipped files; the application sets their folder.
    [[nodiscard]] AssetLoader& Assets() { return assets_; }
    Color clearColor = Color::Rgb(0x1E1A14);

    // --- scenes ---
    using SceneBuilder = std::function<void(Scene&)>;
    // Makes a scene loadable by name; the builder creates its objects.
    void RegisterScene(std::string name, SceneBuilder builder);
    [[nodiscard]] bool HasScene(std::string_view name) const;
    // Asks for a load at the start of the next frame. Single replaces every loaded scene but the
    // persistent one; Additive puts the scene on top. False for an unknown name.
    bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    // Asks for the scene to be unloaded at the start of the next frame.
    void UnloadScene(std::string_view name);
    // The scene loaded last in place (Single); nullptr before the first load.
    [[nodiscard]] Scene* ActiveScene() const { return active_; }
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    // Scenes in load order, the persistent scene first.
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const {
        return scenes_;
    }
    [[nodiscard]] Scene& Persistent() { return *scenes_.front(); }
    // Moves an object (and its children) to the persistent scene: it survives scene loads.
    void KeepAlive(Object* object);
    // Raised after a scene has been built.
    Event<Scene&> SceneLoaded;
    // Raised by the automation's dump: subscribers add their part of the state.
    Event<nlohmann::ordered_json&> DumpRequested;
    // Raised as the last step of every frame, paused or not: what the frame changed is settled.
    Event<> FrameEnded;
    // Raised by Notify once every live object has had the notification.
    Event<AppEvent> AppEventDelivered;

    // --- objects across all loaded scenes ---
    template <class T>
    [[nodiscard]] T* FindFirst() {
        for (auto& s : scenes_)
            if (T* t = s->FindFirst<T>())
                return t;
        return nullptr;
    }
    template <class T, class F>
    void ForEach(F&& f) {
        for (size_t i = 0; i < scenes_.size(); ++i)
            for (T* t : scenes_[i]->All<T>())
                f(t);
    }
    [[nodiscard]] size_t LiveObjectCount() const;

    // --- the frame loop ---
    void Frame();
    // Whether frames produce drawing commands; off for simulation-only runs (benchmarks).
    void SetRendering(bool on) { rendering_ = on; }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Delivers an application lifecycle notification to every live object. Quit also asks the
    // loop to end; Pause holds the game until Resume (see Paused).
    void Notify(AppEvent event);
    // Between a Pause and a Resume (a minimised window, an application in the background) a
    // frame runs nothing of the game: no game time, updates, routines, physics, scene loads,
    // drawing or sound. Only the lifecycle notifications and the wall clock go on, so the time
    // spent paused reaches the game as time away.
    [[nodiscard]] bool Paused() const { return paused_; }
    // Real seconds of every frame since start, paused ones included (the frame clock counts only
    // the frames that ran).
    [[nodiscard]] double RealTime() const { return realTime_; }
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

private:
    friend class Object;
    friend class Scene;

    void Adopted(Object* object);
    void MarkDestroyed(Object* object);
    void ApplySceneRequests();
    void UnloadNow(Scene* scene);
    void StartAndUpdate();
    void LateUpdateAll();
    // Calls `f` on every started, active, not destroyed object that takes frame calls, scene by
    // scene in creation order. Objects created meanwhile wait for the next frame: loop bounds are
    // fixed per scene.
    template <class F>
    void ForEachRunning(F f) {
        for (size_t s = 0; s < scenes_.size(); ++s) {
            Scene* scene = scenes_[s].get();
            const size_t n = scene->objects_.size();
            for (size_t i = 0; i < n && i < scene->objects_.size(); ++i) {
                Object* o = scene->objects_[i].get();
                if (o->frameCalls_ && o->started_ && !o->destroyed_ && o->ActiveInHierarchy())
                    f(o);
            }
        }
    }
    void ReleaseDestroyed();
    void Release(Object* object);
    void Render();
    void SetWorldDrawing(Object* object, bool enable);

    Platform& platform_;
    AssetLoader assets_;
    Clock clock_;
    std::unique_ptr<WallClock> wallClock_;
    InputState input_;
    Random random_;
    RoutineScheduler routines_;
    PictureLibrary pictures_;
    Camera camera_;
    DrawList drawList_;
    bool rendering_ = true;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<AudioSystem> audio_;

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    int nextSceneId_ = 1;
    struct SceneRequest {
        std::string name;
        LoadMode mode;
        bool unload;
    };
    std::vector<SceneRequest> requests_;

    std::vector<Handle<Object>> pendingStart_;
    std::vector<Object*> destroyQueue_;
    std::vector<Object*> batch_;
    std::vector<Object*> leaving_;
    std::vector<Object*> worldDrawables_;
    struct DrawKey {
        int sortingOrder;
        float z;
        Object* object;
    };
    std::vector<DrawKey> drawOrder_;
    std::vector<AppEvent> appEvents_;
    uint64_t nextCreationIndex_ = 1;
    bool quitRequested_ = false;
    bool paused_ = false;
    double realTime_ = 0.0;
};

}  // namespace engine
