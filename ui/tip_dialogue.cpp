// What Bea the beekeeper says, list by list.
#include "ui/tips.h"

namespace game {

const std::vector<std::string> TipDialogue::GameStart = {
    "Hello Fellow Honey Farmer! Welcome to the wonderful world of Bees!",
    "I'm Bea, your beekeeping guide. I'll buzz by whenever there's something new to learn!",
    "Let's get started! Tap the Hives button to see where your bees live.",
};

const std::vector<std::string> TipDialogue::HiveSelect = {
    "Here you can see your Hives!",
    "Open a hive to look after your bees and see what they're up to.",
    "When a hive is ready, you can harvest its honey or its swarms right from here.",
    "Later on you'll be able to keep several hives at once. Busy, busy!",
};

const std::vector<std::string> TipDialogue::HiveWelcome = {
    "This is the Inside of the hive!",
    "Use two fingers to pan around and pinch to zoom in and out.",
    "The Queen lays eggs, and those eggs hatch into larvae.",
    "Eggs only hatch while there's supply available, so keep an eye on it!",
    "Touch any bee to see what she can do for you.",
};

const std::vector<std::string> TipDialogue::FirstHoneyHarvest = {
    "Looks like your Hive has produced some honey!",
    "Go ahead and harvest it. Sweet reward for all that hard work!",
    "You'll need some smoke to calm the bees before you take their honey.",
    "Smoke comes back slowly over time, or you can buy more if you're in a hurry.",
};

const std::vector<std::string> TipDialogue::FirstLarvaeSelect = {
    "This is a bee larvae. Or a Bay-Bee as I like to say!",
    "A larva can hatch into a worker bee when she's ready.",
    "Merge 3 larvae together and you'll get a forager instead!",
    "Build more homes in the hive to make room for more larvae.",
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
    "The throne holds powerful abilities for your whole hive.",
    "Use it to speed your bees up when you want things done in a buzz!",
};

const std::vector<std::string> TipDialogue::QueenBeeSelected = {
    "It's the Queen! Every hive must have at least one to Survive.",
    "She lays every single egg in the hive. Quite the job!",
    "Her eggs hatch into larvae, or merge into other kinds of larvae.",
    "Feeling she needs a break? Tap her portrait to put her to sleep.",
    "Let her rest when supply runs low, and wake her when there's room again.",
};

const std::vector<std::string> TipDialogue::BeeSelected = {
    "Bee Gentle when touching the bees!",
    "Touching a bee interrupts whatever she was doing.",
    "A bee that's busy with a job can't be interrupted until she's finished.",
    "If a bee uses too much supply, you can eject her from the hive to save it.",
};

const std::vector<std::string> TipDialogue::EjectBees = {
    "Nice work building up the hive!",
    "Merge 3 worker larvae together to get a forager.",
    "Workers that use too much supply can be ejected to make room.",
    "A lean hive is a happy hive!",
};

const std::vector<std::string> TipDialogue::ConstructionBeeSelected = {
    "Forager Bee is a more mature bee.",
    "She flies out to make nectar for the hive.",
    "She also builds banks that turn out wax.",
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

const std::vector<std::string> TipDialogue::HoneySelected = {
    "Your bees have started to produce honey!",
    "Honey jars fill up as your bees work.",
    "Harvest the honey from the hive menu.",
    "Once you have honey, you can start upgrading your bees!",
};

const std::vector<std::string> TipDialogue::BeesWax = {
    "Beeswax is used to expand the hive and build homes",
    "Double click the wax to collect it, or wait and let it merge.",
    "Merged wax is worth more than the pieces were.",
    "Merging also saves space in the hive. Tidy comb, happy bees!",
};

const std::vector<std::string> TipDialogue::TryPachinko = {
    "Swarms are used to fight off intruders",
    "Here's a swarm to get you started!",
    "Try defending the hive from the main menu and see how your swarm does!",
};

const std::vector<std::pair<std::string_view, const std::vector<std::string>*>>&
TipDialogue::All() {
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

}  // namespace game
