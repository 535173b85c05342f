// The automation script: one command a line, run against a live engine. Used by the end-to-end
// tests and for demos; see Usage() for the commands.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui.h"

namespace app {

// Splits a script line into words; "quoted words" may hold blanks, \" and \\ (other
// backslash sequences stay as written, for expect's JSON texts). A # outside quotes starts a
// comment. False with `error` for an unterminated quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

class ScriptRunner {
public:
    // `dumpState` gives the state (the app's dump).
    ScriptRunner(engine::Engine& engine, std::ostream& out,
                 std::function<nlohmann::ordered_json()> dumpState);

    // Runs every line of `in`. Returns 0, or 1 after printing "NAME:LINE: reason" to `err`.
    // Stops early, with 0, when the game asks to quit.
    int Run(std::istream& in, const std::string& name, std::ostream& err);
    // Runs one command line; false with `error` on failure.
    bool Execute(const std::vector<std::string>& words, std::string& error);

    // A command of the game's own (taps on cells, say); it may run other commands through
    // Execute. Returns false with `error` on failure.
    using Command = std::function<bool(const std::vector<std::string>& words, std::string& error)>;
    void AddCommand(std::string name, Command command);

private:
    void Step(int frames);
    void RunFor(double realSeconds);
    // `nth` picks the nth visible button with the label in drawing order, from 1; 0 the topmost.
    bool Click(const std::string& label, double holdSeconds, std::string& error, int nth = 0);
    // Presses the visible slider `label` where its handle gives `value`, and lets go.
    bool SetSlider(const std::string& label, double value, std::string& error);
    // Presses the visible button with that label and keeps it down; null with `error` if none.
    engine::Button* PressButton(const std::string& label, bool mustBeInteractable,
                                std::string& error, int nth = 0);

    engine::Engine& engine_;
    std::ostream& out_;
    bool Expect(const std::vector<std::string>& words, std::string& error);
    // The state for dump and the expect commands, which observe only: the game goes on as if
    // they had not been asked.
    nlohmann::ordered_json Observe();

    std::function<nlohmann::ordered_json()> dumpState_;
    std::vector<std::pair<std::string, Command>> commands_;
    bool quit_ = false;
};

}  // namespace app
