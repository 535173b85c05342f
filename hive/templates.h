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
    // What the made thing calls itself (its PermanentName), for labels that name the kind
    // without making one.
    std::string Name;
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
    if constexpr (requires { K::kName; })
        t.Name = std::string(K::kName);
    t.BuildTimeMax = buildTimeMax;
    t.Make = [setup = std::move(setup)](engine::Scene& scene) -> Base* {
        K* made = scene.template Create<K>();
        if (setup)
            setup(*made);
        return made;
    };
    return t;
}

// The same template seen as making a base class of what it makes (a house template as a
// template of placed things).
template <class Base, class T>
Template<Base> TemplateAs(const Template<T>& t) {
    Template<Base> as;
    as.Kind = t.Kind;
    as.Name = t.Name;
    as.BuildTimeMax = t.BuildTimeMax;
    if (t.Make)
        as.Make = [make = t.Make](engine::Scene& scene) -> Base* { return make(scene); };
    return as;
}

}  // namespace game
