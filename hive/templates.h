// Templates: how the hive makes a fresh thing of one kind. A template names the kind (its kind
// text, the key of the save game and the merge manager's tables), carries the template values
// that other code reads without making a thing (a placed thing's work needed), and makes an
// unplaced instance in a scene.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene.h"

namespace game {

template <class T>
struct Template {
    std::string Kind;
    // Placed things: seconds of bee work to finish one (production or construction time).
    float BuildTimeMax = 0.0f;
    std::function<T*(engine::Scene&)> Make;

    explicit operator bool() const { return static_cast<bool>(Make); }

    // A fresh, unplaced instance with the template values; null for an empty template.
    T* operator()(engine::Scene& scene) const {
        if (!Make)
            return nullptr;
        T* made = Make(scene);
        if constexpr (requires(T & t) { t.BuildTimeMax = 0.0f; }) {
            if (made)
                made->BuildTimeMax = BuildTimeMax;
        }
        return made;
    }
};

// The template of kind K (a class with `static constexpr std::string_view kKind`), made as a
// plain scene object of class K, then given `setup`.
template <class K, class Base>
Template<Base> MakeTemplate(float buildTimeMax = 0.0f, std::function<void(K&)> setup = {}) {
    Template<Base> t;
    t.Kind = std::string(K::kKind);
    t.BuildTimeMax = buildTimeMax;
    t.Make = [setup = std::move(setup)](engine::Scene& scene) -> Base* {
        K* made = scene.template Create<K>();
        if (setup)
            setup(*made);
        return made;
    };
    return t;
}

}  // namespace game
