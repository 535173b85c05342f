// What Bea the beekeeper says, list by list.
#include "ui/tips.h"

namespace game {

// Each string is one page of the speech box, stepped by "Next" or the back key. It wraps in a
// field 920 wide and 280 high at size 50, so it has to stay a few rows long. Pointers() refers to
// lines by list name and zero-based index: index 2 here, the third line, rings the "Hives" button.
// After adding, removing or moving a line, check the indices there, or the ring goes with the
// wrong sentence.
const std::vector<std::string> TipDialogue::GameStart = {
    "Hello Fellow Honey Farmer! Welcome to the wonderful world of Bees!",
    "I'm Bea, your beekeeping guide. I'll buzz by whenever there's something new to learn!",
    "Let's get started! Tap the Hives button to see where your bees live.",
};

// Index 1 names two buttons; "Open" is tried before "Unlock", although the sentence has them the
// other way round.
const std::vector<std::string> TipDialogue::HiveSelect = {
    "Here you can see your Hives!",
    "Tap Unlock for your first hive, then Open it to look after your bees.",
    "When a hive is ready, you can harvest its honey or its swarms right from here.",
    "Later on you'll be able to keep several hives at once. Busy, busy!",
};

// Pointers() has no entry for this list, so the box stays at its default place and the shade has
// no hole.
const std::vector<std::string> TipDialogue::HiveWelcome = {
    "This is the Inside of the hive!",
    "Drag on an empty spot to look around, and pinch or use the wheel to zoom.",
    "The Queen lays eggs, and those eggs hatch into larvae.",
    "She only lays while the hive has Population to spare, so keep an eye on it!",
    "Touch any bee to see what she can do for you.",
};

// Pressing the ringed "Harvest Honey" at index 1 closes the overlay, so the smoke lines are read
// only by a player who steps on instead.
const std::vector<std::string> TipDialogue::FirstHoneyHarvest = {
    "Looks like your Hive has produced some honey!",
    "Hold Harvest Honey until its bar runs out. Sweet reward for all that hard work!",
    "You'll need some smoke to calm the bees before you take their honey.",
    "Smoke comes back slowly over time, or you can buy more if you're in a hurry.",
};

// Two lines in a row point, at "Hatch" and then at "Evolve". A button that is not interactable at
// that moment gets no ring, and its line is shown like any other.
const std::vector<std::string> TipDialogue::FirstLarvaeSelect = {
    "This is a bee larvae. Or a Bay-Bee as I like to say!",
    "Press Hatch, or double tap her, and she hatches into a worker bee.",
    "With three worker larvae in the hive, press Evolve to make a Forager Larvae instead!",
    "Workers can Build House to raise the Population and make room for more larvae.",
};

const std::vector<std::string> TipDialogue::WelcomeBack = {
    "Honey I'm home! Your Bees have been hard at work!",
    "Your bees kept producing while you were away.",
    "Only the jobs that need no resources carried on without you, though.",
    "Remember: higher level bees produce higher level goods!",
};

const std::vector<std::string> TipDialogue::UpgradeSelect = {
    "This is your research Lab!",
    "Spend your honey here to make your bees even better.",
    "Each improvement helps your colony grow stronger and faster.",
    "Plan your harvests so you always have honey ready for the next upgrade!",
};

const std::vector<std::string> TipDialogue::LabUnlocked = {
    "Your research lab is ready!",
    "Upgrades there are bought with the honey you harvest.",
    "Some upgrades can be bought more than once, each time a little better.",
    "Visit the lab whenever your jars are full!",
};

const std::vector<std::string> TipDialogue::ThroneSelected = {
    "This is the Royal Throne! The Queen Bee lives here.",
    "Add Wax fills the hive's wax store for one crystal.",
    "Fast Forward speeds your bees up when you want things done in a buzz!",
};

const std::vector<std::string> TipDialogue::QueenBeeSelected = {
    "It's the Queen! Every hive must have at least one to Survive.",
    "She lays every single egg in the hive. Quite the job!",
    "Her eggs hatch into worker larvae, and three of those can Evolve into a Forager Larvae.",
    "Feeling she needs a break? Tap her portrait to put her to sleep.",
    "Let her rest when Population runs low, and wake her when there's room again.",
};

const std::vector<std::string> TipDialogue::BeeSelected = {
    "Bee Gentle when touching the bees!",
    "Touching a bee interrupts whatever she was doing.",
    "A bee that's busy with a job can't be interrupted until she's finished.",
    "If a bee uses too much Population, hold Trash until its bar runs out to let her go.",
};

// Naming a button in the text is not enough to point at it: "Evolve", "Hatch" and "Trash" get no
// ring here, as Pointers() has no entry for this list.
const std::vector<std::string> TipDialogue::EjectBees = {
    "Nice work building up the hive!",
    "Press Evolve with three worker larvae in the hive, then Hatch the Forager Larvae.",
    "A worker that uses too much Population can go: hold Trash to make room.",
    "A lean hive is a happy hive!",
};

// Index 2 names two buttons, but only "Build HoneyJar" is pointed at.
const std::vector<std::string> TipDialogue::ConstructionBeeSelected = {
    "Forager Bee is a more mature bee.",
    "She makes nectar on the empty cells. Double tap it to collect it.",
    "With 10 nectar, press Build HoneyJar and she builds a honey jar. Build Bank stores more wax.",
    "Keep your foragers busy and the hive will keep growing!",
};

const std::vector<std::string> TipDialogue::ItemSelected = {
    "Wow you've Really Come a long way!",
    "This is your garden, a lovely place for your bees.",
    "The flowers you plant here affect your bees, so choose them well!",
};

const std::vector<std::string> TipDialogue::HouseSelected = {
    "The house is where the bees sleep!",
    "Every house raises the hive's population.",
    "Larvae and bees both use population, so build houses to make room for more!",
};

// Index 2 rings "Back" alone, the first step of the two it describes.
const std::vector<std::string> TipDialogue::HoneySelected = {
    "Your bees have started to produce honey!",
    "A honey jar fills with honey as soon as it is built.",
    "Press Back, then on the Hives tab hold Harvest Honey to take it.",
    "Once you have honey, you can start upgrading your bees!",
};

// Index 1 rings "Merge"; the search for a target looks at buttons only, so the wax itself is never
// ringed.
const std::vector<std::string> TipDialogue::BeesWax = {
    "Beeswax is used to expand the hive and build homes",
    "Double tap the wax to collect it, or press Merge when three of a level touch.",
    "Merged wax is worth more than the pieces were.",
    "Merging also saves space in the hive. Tidy comb, happy bees!",
};

const std::vector<std::string> TipDialogue::TryPachinko = {
    "Swarms are used to fight off intruders",
    "Here's a swarm to get you started!",
    "Try defending the hive: tap Swarm Mission on the Home tab and see how your swarm does!",
};

// A new list has to be entered here as well as defined: ButtonsNamedBy looks lists up by these
// names, and a pointer to a name that is not here matches nothing, without an error.
const std::vector<std::pair<std::string_view, const std::vector<std::string>*>>&
TipDialogue::All() {
    // Built on the first call. It holds the addresses of the lists, not copies, and the names view
    // string literals, so entries stay valid while the game runs.
    static const std::vector<std::pair<std::string_view, const std::vector<std::string>*>> all = {
        {"GameStart", &GameStart},
        {"HiveSelect", &HiveSelect},
        {"HiveWelcome", &HiveWelcome},
        {"FirstHoneyHarvest", &FirstHoneyHarvest},
        {"FirstLarvaeSelect", &FirstLarvaeSelect},
        {"WelcomeBack", &WelcomeBack},
        {"UpgradeSelect", &UpgradeSelect},
        {"LabUnlocked", &LabUnlocked},
        {"ThroneSelected", &ThroneSelected},
        {"QueenBeeSelected", &QueenBeeSelected},
        {"BeeSelected", &BeeSelected},
        {"EjectBees", &EjectBees},
        {"ConstructionBeeSelected", &ConstructionBeeSelected},
        {"ItemSelected", &ItemSelected},
        {"HouseSelected", &HouseSelected},
        {"HoneySelected", &HoneySelected},
        {"BeesWax", &BeesWax},
        {"TryPachinko", &TryPachinko},
    };
    return all;
}

// Only lines that ask for a tap or a hold now, on the screen they are shown on, point: a line
// that explains (the throne's crystal buttons) or advises for later (Trash to let a bee go,
// her portrait to let the queen sleep) leaves the choice to the player.
const std::vector<TipPointer>& TipDialogue::Pointers() {
    // Order matters where a line has several entries, since TipObject::FindNamedButton takes the
    // first label with a button a press could reach. For TryPachinko, "Home" is ringed only while
    // no "Swarm Mission" button can be reached.
    static const std::vector<TipPointer> pointers = {
        {"GameStart", 2, "Hives"},
        // A hive to go into, else the card that makes the first one.
        {"HiveSelect", 1, "Open"},
        {"HiveSelect", 1, "Unlock"},
        {"FirstHoneyHarvest", 1, "Harvest Honey"},
        {"FirstLarvaeSelect", 1, "Hatch"},
        {"FirstLarvaeSelect", 2, "Evolve"},
        {"ConstructionBeeSelected", 2, "Build HoneyJar"},
        {"HoneySelected", 2, "Back"},
        {"BeesWax", 1, "Merge"},
        // Shown on the Hives tab: the way to the mission button, or the button itself.
        {"TryPachinko", 2, "Swarm Mission"},
        {"TryPachinko", 2, "Home"},
    };
    return pointers;
}

// Works from the sentence alone, because SetText has neither its list nor its index. A sentence
// used in two lists would get the buttons of both. HiveSelect's line at index 1 gives "Open",
// "Unlock"; a line of HiveWelcome gives an empty result, and no button is looked for.
std::vector<std::string_view> TipDialogue::ButtonsNamedBy(std::string_view line) {
    std::vector<std::string_view> labels;
    // The index is checked against the list's size before use, so an entry past the end is
    // skipped.
    for (const TipPointer& p : Pointers())
        for (const auto& [name, list] : All())
            if (name == p.List && p.Line < list->size() && (*list)[p.Line] == line)
                labels.push_back(p.Button);
    // The labels view the static table of Pointers(), so TipObject can keep them in namedButtons_
    // from frame to frame.
    return labels;
}

}  // namespace game
