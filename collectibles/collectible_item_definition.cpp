/*
 * Derives from a flower kind's TemplateID the name the player reads and the path of its picture.
 * Both are worked out on each call, so a kind keeps no copy of either.
 */
#include "collectibles/collectible_item_definition.h"

#include <cctype>

namespace game {

namespace {

bool Upper(char c) {
    // The cast matters because isupper is undefined for a negative char other than EOF.
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string AddSpacesToSentence(std::string_view text, bool preserveAcronyms) {
    bool blank = true;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            blank = false;
    // Empty text also counts as blank, which makes reading text[0] below valid.
    if (blank)
        return {};
    std::string out;
    // At most one space goes before each later character, so twice the length is enough.
    out.reserve(text.size() * 2);
    out.push_back(text[0]);
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const char before = text[i - 1];
        if (Upper(c)) {
            const bool afterWord = before != ' ' && !Upper(before);
            const bool endsAcronym =
                preserveAcronyms && Upper(before) && i + 1 < text.size() && !Upper(text[i + 1]);
            if (afterWord || endsAcronym)
                out.push_back(' ');
        }
        out.push_back(c);
    }
    return out;
}

std::string CollectibleItemDefinition::ItemName() const {
    // Without acronyms a run of capitals stays joined: "HTMLPage" would come out unchanged.
    return AddSpacesToSentence(TemplateID(), false);
}

std::string CollectibleItemDefinition::ItemSprite(const engine::PictureLibrary& pictures) const {
    std::string own = "Items/" + std::string(TemplateID());
    if (pictures.Contains(own))
        return own;
    return "Items/Default";
}

}  // namespace game
