/*
 * Runs the game frame by frame and decides when scenes and objects enter and leave play. Loading,
 * unloading, starting and destroying are split in two: a call made during play only records the
 * wish in a queue, and Frame works the queues off at fixed points, so game code does not pull
 * objects from under a running loop. Every object belongs to one scene, while the start, destroy
 * and world drawing lists refer to it by handle or raw pointer. Whatever frees an object must
 * therefore first take its raw pointers off those lists.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace engine {

// The persistent scene is added in the body because `scenes_` is declared after `ui_` and `audio_`
// and does not exist yet while those two are constructed: their constructors must not touch
// scenes. It takes id 0 and the front position, which Persistent() relies on; loaded scenes count
// from 1.
Engine::Engine(Platform& platform, uint64_t seed)
    : platform_(platform),
      wallClock_(std::make_unique<SystemWallClock>()),
      random_(seed),
      routines_(clock_),
      physics_(std::make_unique<PhysicsWorld>()),
      ui_(std::make_unique<UISystem>(*this)),
      audio_(std::make_unique<AudioSystem>(*this)) {
    scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", 0, true));
}

Engine::~Engine() {
    routines_.StopAll();
    // Back to front, so the persistent scene goes last, and each OnDestroy still finds the
    // subsystems alive.
    while (!scenes_.empty())
        UnloadNow(scenes_.back().get());
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return builders_.find(std::string(name)) != builders_.end();
}

bool Engine::LoadScene(std::string_view name, LoadMode mode) {
    if (!HasScene(name))
        return false;
    // The name is checked before queueing, so ApplySceneRequests can count on finding a builder.
    requests_.push_back({std::string(name), mode, false});
    return true;
}

void Engine::UnloadScene(std::string_view name) {
    requests_.push_back({std::string(name), LoadMode::Single, true});
}

Scene* Engine::FindScene(std::string_view name) const {
    // Additive loads can give two scenes the same name; the one loaded first is found.
    for (const auto& s : scenes_)
        if (s->Name() == name)
            return s.get();
    return nullptr;
}

void Engine::KeepAlive(Object* object) {
    if (!object)
        return;
    // Only whole trees move: a child stays with its parent.
    Object* root = object;
    while (root->Parent())
        root = root->Parent();
    Scene& persistent = Persistent();
    // Breadth first: the list grows while the loop walks it by index. The whole tree is gathered
    // before the first object changes scene.
    std::vector<Object*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& c : tree[i]->Children())
            if (Object* child = c.Get())
                tree.push_back(child);
    for (Object* o : tree) {
        if (o->scene_ == &persistent)
            continue;
        if (auto owned = o->scene_->Detach(o))
            persistent.Insert(std::move(owned));
    }
}

size_t Engine::LiveObjectCount() const {
    size_t n = 0;
    for (const auto& s : scenes_)
        n += s->ObjectCount();
    return n;
}

void Engine::Adopted(Object* object) {
    object->creationIndex_ = nextCreationIndex_++;
    object->slot_ = ObjectSlots::Global().Acquire(object);
    // Same layout as Handle::Raw, generation in the upper half: generation 3 at index 5 gives
    // 0x0000000300000005.
    object->handle_ = Handle<Object>::FromRawUnchecked((uint64_t{object->slot_.generation} << 32) |
                                                       object->slot_.index);
    pendingStart_.push_back(object->handle_);
    if (object->drawsInWorld_)
        worldDrawables_.push_back(object);
}

void Engine::MarkDestroyed(Object* object) {
    // The object stays allocated and its handle still resolves until ReleaseDestroyed, so code
    // holding a handle must check `destroyed_` too. Its routines stop at once.
    object->destroyed_ = true;
    routines_.StopOwner(object->handle_.Raw());
    destroyQueue_.push_back(object);
}

void Engine::SetWorldDrawing(Object* object, bool enable) {
    if (enable) {
        worldDrawables_.push_back(object);
    } else {
        std::erase(worldDrawables_, object);
    }
}

void Engine::Notify(AppEvent event) {
    // Over a copy of handles: a handler may create or destroy objects.
    std::vector<Handle<Object>> all;
    for (const auto& s : scenes_)
        for (const auto& o : s->Objects())
            if (!o->destroyed_)
                all.push_back(o->handle_);
    for (const auto& h : all) {
        Object* o = h.Get();
        // Both checks are needed: a handle goes absent only after release, while an object
        // destroyed by an earlier handler still resolves.
        if (!o || o->destroyed_)
            continue;
        switch (event) {
            case AppEvent::Pause:
                o->OnApplicationPause(true);
                break;
            case AppEvent::Resume:
                o->OnApplicationPause(false);
                break;
            case AppEvent::Quit:
                o->OnApplicationQuit();
                break;
        }
    }
    AppEventDelivered.Invoke(event);
    if (event == AppEvent::Quit)
        quitRequested_ = true;
    // Set after the handlers ran: a pause handler may still store what the game holds.
    if (event == AppEvent::Pause)
        paused_ = true;
    if (event == AppEvent::Resume)
        paused_ = false;
}

void Engine::Frame() {
    appEvents_.clear();
    platform_.PollEvents(input_, appEvents_);
    for (AppEvent e : appEvents_)
        Notify(e);

    const double dt = platform_.NextFrameDelta();
    // Real time takes only finite, positive steps, so a NaN or negative delta cannot spoil the
    // sum. It is added before the pause check and so counts paused frames.
    if (std::isfinite(dt) && dt > 0.0)
        realTime_ += dt;
    wallClock_->OnFrame(dt);
    // Tested after the events, so a Resume polled in this frame lets it run in full. Scene
    // requests and destroyed objects stay queued while paused.
    if (paused_) {
        input_.EndFrame();
        FrameEnded.Invoke();
        return;
    }
    clock_.Advance(dt);

    ApplySceneRequests();

    ui_->ProcessInput(input_);
    // The back key goes to the topmost dialog shown; the scene's objects see it only when none
    // is (and then a hive or the mission's start panel leaves).
    if (input_.KeyDown(Key::Escape) && ui_->Back())
        input_.ConsumeKeyDown(Key::Escape);
    if (physics_->BodyCount() > 0)
        physics_->Step(clock_.DeltaTime());

    StartAndUpdate();
    routines_.Tick();
    LateUpdateAll();
    // Must come before Render, which follows the raw pointers in `worldDrawables_`; releasing
    // takes destroyed objects off that list.
    ReleaseDestroyed();

    if (rendering_)
        Render();
    audio_->Mix(platform_);
    input_.EndFrame();
    FrameEnded.Invoke();
}

void Engine::ApplySceneRequests() {
    if (requests_.empty())
        return;
    std::vector<SceneRequest> requests;
    // Requests made by a builder or an OnDestroy during this pass land in the emptied `requests_`
    // and wait for the next frame.
    requests.swap(requests_);
    for (auto& r : requests) {
        if (r.unload) {
            if (Scene* s = FindScene(r.name); s && !s->IsPersistent())
                UnloadNow(s);
            continue;
        }
        if (r.mode == LoadMode::Single) {
            while (scenes_.size() > 1)
                UnloadNow(scenes_.back().get());
        }
        auto scene = std::make_unique<Scene>(*this, r.name, nextSceneId_++, false);
        Scene* raw = scene.get();
        scenes_.push_back(std::move(scene));
        // Set before the builder runs, so the builder already sees the new scene as active. Single
        // "A" followed by Additive "B" leaves both loaded with A active.
        if (r.mode == LoadMode::Single || !active_)
            active_ = raw;
        // Copy: a builder may register scenes.
        SceneBuilder builder = builders_[r.name];
        builder(*raw);
        SceneLoaded.Invoke(*raw);
    }
}

void Engine::UnloadNow(Scene* scene) {
    // Every object of the scene leaves play now, with its OnDestroy; objects created by those
    // handlers in this scene go too.
    for (size_t i = 0; i < scene->objects_.size(); ++i) {
        Object* o = scene->objects_[i].get();
        if (!o->destroyed_) {
            o->destroyed_ = true;
            routines_.StopOwner(o->handle_.Raw());
        }
        if (!o->onDestroyCalled_) {
            // Set before the call, so OnDestroy runs once even for an object that was already
            // waiting in the destroy queue.
            o->onDestroyCalled_ = true;
            o->OnDestroy();
        }
    }
    // Slots are released in a second pass, after every OnDestroy, so the handlers can still reach
    // the scene's other objects by handle.
    for (const auto& o : scene->Objects()) {
        o->subscriptions_.clear();
        // Only a parent in another scene outlives this one and needs the child struck from its
        // list.
        if (Object* p = o->Parent(); p && p->scene_ != scene)
            std::erase(p->children_, o->handle_);
        ObjectSlots::Global().Release(o->slot_);
    }
    // Both lists hold raw pointers, and the test reads `scene_` through them, so this must happen
    // before the scene frees its objects.
    std::erase_if(worldDrawables_, [scene](Object* o) { return o->scene_ == scene; });
    std::erase_if(destroyQueue_, [scene](Object* o) { return o->scene_ == scene; });
    if (active_ == scene)
        active_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [scene](const auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) {
        // Taken out of the list before it is destroyed, so nothing run by its destruction can find
        // it in `scenes_`.
        std::unique_ptr<Scene> dying = std::move(*it);
        scenes_.erase(it);
        dying.reset();
    }
    // Falls back to the scene loaded latest, never to the persistent one: with only that left,
    // `active_` stays null.
    if (!active_ && scenes_.size() > 1)
        active_ = scenes_.back().get();
}

void Engine::StartAndUpdate() {
    // Start runs for every object that is active and has not started, including objects
    // created by another object's Start.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Object* o = pendingStart_[i].Get();
        if (!o || o->destroyed_ || o->started_)
            continue;
        // An inactive object stays in the list and is tried again each frame until it is
        // activated.
        if (!o->ActiveInHierarchy())
            continue;
        o->started_ = true;
        o->Start();
    }
    std::erase_if(pendingStart_, [](const Handle<Object>& h) {
        Object* o = h.Get();
        return !o || o->started_;
    });
    ForEachRunning([](Object* o) { o->Update(); });
}

void Engine::LateUpdateAll() {
    ForEachRunning([](Object* o) { o->LateUpdate(); });
}

void Engine::ReleaseDestroyed() {
    if (destroyQueue_.empty())
        return;
    // OnDestroy may destroy more objects: run until the queue settles.
    leaving_.clear();
    while (!destroyQueue_.empty()) {
        batch_.clear();
        // Swapping lets OnDestroy append to `destroyQueue_` while this loop walks `batch_`.
        batch_.swap(destroyQueue_);
        for (Object* o : batch_) {
            if (o->onDestroyCalled_)
                continue;
            o->onDestroyCalled_ = true;
            o->OnDestroy();
        }
        leaving_.insert(leaving_.end(), batch_.begin(), batch_.end());
    }
    // Slots go only after the queue has settled, so leaving objects can still resolve each other
    // inside OnDestroy. The `releasing_` flag limits the sweep below to scenes that lost
    // something.
    for (Object* o : leaving_) {
        Release(o);
        o->scene_->registry_.Remove(o);
        o->scene_->releasing_ = true;
    }
    // Objects are freed only once none of them is read again: leaving objects may belong to
    // several scenes.
    leaving_.clear();
    for (const auto& scene : scenes_) {
        if (!scene->releasing_)
            continue;
        scene->releasing_ = false;
        std::erase_if(scene->objects_, [](const std::unique_ptr<Object>& o) {
            return o->destroyed_ && o->slot_.generation == 0;
        });
    }
}

void Engine::Release(Object* o) {
    o->subscriptions_.clear();
    // A destroyed parent is leaving too, so its child list needs no upkeep.
    if (Object* p = o->Parent(); p && !p->destroyed_)
        std::erase(p->children_, o->handle_);
    if (o->drawsInWorld_)
        std::erase(worldDrawables_, o);
    // The slot table needs the real generation, so the field is zeroed only afterwards.
    ObjectSlots::Global().Release(o->slot_);
    o->slot_.generation = 0;  // marks it for removal from its scene
}

void Engine::Render() {
    // Cleared here rather than after presenting, so LastFrame() can be read between frames.
    drawList_.Clear();
    drawOrder_.clear();
    for (Object* o : worldDrawables_)
        if (o->ActiveInHierarchy())
            drawOrder_.push_back({o->sortingOrder, o->Position().z, o});
    // A total order (creation breaks ties), so the unstable sort is deterministic and needs no
    // scratch buffer. Most frames keep last frame's order: check before sorting.
    auto before = [](const DrawKey& a, const DrawKey& b) {
        // Later entries cover earlier ones. Order 0 is drawn before order 1 whatever their z;
        // within one order z 5 comes before z 2, so the smaller z ends up in front.
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z)
            return a.z > b.z;
        return a.object->CreationIndex() < b.object->CreationIndex();
    };
    if (!std::is_sorted(drawOrder_.begin(), drawOrder_.end(), before))
        std::sort(drawOrder_.begin(), drawOrder_.end(), before);
    for (const DrawKey& k : drawOrder_)
        k.object->Draw(drawList_, camera_);
    ui_->Draw(drawList_);
    platform_.Present(drawList_, pictures_, clearColor);
}

}  // namespace engine
