// The advertising service as the game's advert component uses it: a listener, an
// initialization, and showing the advert of a placement. Every notification reaches the
// listener on the main thread, in a later frame than the call that caused it.
#pragma once

#include <string>
#include <string_view>

namespace game {

enum class ShowResult { Failed, Skipped, Finished };

class AdvertListener {
public:
    virtual ~AdvertListener() = default;
    virtual void OnAdvertReady(std::string_view placementId) = 0;
    virtual void OnAdvertError(std::string_view message) = 0;
    virtual void OnAdvertStart(std::string_view placementId) = 0;
    // Exactly once per Show.
    virtual void OnAdvertFinish(std::string_view placementId, ShowResult result) = 0;
};

class AdvertPlatform {
public:
    virtual ~AdvertPlatform() = default;
    virtual void AddListener(AdvertListener* listener) = 0;
    virtual void RemoveListener(AdvertListener* listener) = 0;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual void Show(std::string_view placementId) = 0;
};

}  // namespace game
