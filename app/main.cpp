/*
 * Turns the command line into options and hands them to app::Run, whose result becomes the exit
 * status. Help and version requests print to standard output and end with 0, a faulty option ends
 * with 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    switch (app::ParseOptions(args, options, error)) {
        case app::ParseOutcome::Help:
            std::cout << app::Usage();
            return 0;
        case app::ParseOutcome::Version:
            std::cout << "combwright " COMBWRIGHT_VERSION "\n";
            return 0;
        case app::ParseOutcome::Error:
            std::cerr << "combwright: " << error << "\n\n" << app::Usage();
            return 2;
        case app::ParseOutcome::Run:
            break;
    }
    return app::Run(options);
}
