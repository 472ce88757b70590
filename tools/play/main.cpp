// tarnwick-play: plays a scenario on the emulated host with Tarnwick.dll and writes its log, or
// writes the reference of the DLL's vocabulary.
//
//   tarnwick-play SCENARIO [--out DIR] [--compare LOG]
//   tarnwick-play --check SCENARIO
//   tarnwick-play --reference [--compare FILE]
//
// Exit status: 0 when all went well, 1 when an expectation failed, a fault happened or the output
// differs from the file given to --compare, 2 for wrong input or a wrong command line, 3 when the
// program crashed.
#include "compare.h"
#include "emulated_host.h"
#include "parser.h"
#include "play_log.h"
#include "player.h"
#include "reference.h"
#include "violations.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tarnwick;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kWrongInput = 2;
constexpr int kCrashed = 3;

struct CommandLine {
    std::string scenario;
    std::string out;
    std::string compare;
    bool check = false;
    bool reference = false;
};

const char kUsage[] =
    "usage: tarnwick-play SCENARIO [--out DIR] [--compare LOG]\n"
    "       tarnwick-play --check SCENARIO\n"
    "       tarnwick-play --reference [--compare FILE]\n";

std::optional<CommandLine> readCommandLine(int argc, char** argv) {
    CommandLine command;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--reference") {
            command.reference = true;
        } else if (arg == "--check") {
            command.check = true;
        } else if (arg == "--out" && hasValue) {
            command.out = argv[++i];
        } else if (arg == "--compare" && hasValue) {
            command.compare = argv[++i];
        } else if (!arg.starts_with("--") && command.scenario.empty()) {
            command.scenario = arg;
        } else {
            return std::nullopt;
        }
    }
    if (command.reference == !command.scenario.empty()) {
        return std::nullopt;
    }
    return command;
}

std::optional<std::string> readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string folderOf(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string currentFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

// Empty output and a zero exit when the produced text agrees with the file.
int compareWith(const std::string& produced, const std::string& file) {
    const std::optional<std::string> expected = readFile(file);
    if (!expected) {
        std::fprintf(stderr, "tarnwick-play: cannot read %s\n", file.c_str());
        return kWrongInput;
    }
    const std::string difference = play::compareWithExpected(produced, *expected, file);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        return kFailed;
    }
    return kOk;
}

int writeReference(const CommandLine& command) {
    host::Library library("Tarnwick.dll");
    const std::string markdown = play::referenceMarkdown(library);
    if (!command.compare.empty()) {
        return compareWith(markdown, command.compare);
    }
    std::fputs(markdown.c_str(), stdout);
    return kOk;
}

int playFile(const CommandLine& command) {
    const std::optional<std::string> text = readFile(command.scenario);
    if (!text) {
        std::fprintf(stderr, "tarnwick-play: cannot read %s\n", command.scenario.c_str());
        return kWrongInput;
    }
    if (command.check) {
        host::Library library("Tarnwick.dll");
        try {
            play::parseScenario(command.scenario, *text, library.vocabulary());
        } catch (const play::ScenarioError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return kWrongInput;
        }
        return kOk;
    }
    int violations = 0;
    play::PlayLog log(stdout);
    host::setViolationHandler([&](const host::Violation& violation) {
        ++violations;
        log.line("VIOLATION: " + violation.describe());
        std::fprintf(stderr, "tarnwick-play: violation: %s\n", violation.describe().c_str());
    });
    host::EmulatedHost host("Tarnwick.dll");
    play::Scenario scenario;
    try {
        scenario = play::parseScenario(command.scenario, *text, host.vocabulary());
    } catch (const play::ScenarioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return kWrongInput;
    }
    // The files a scenario's actions name are found beside it, as an application finds its own.
    const std::string startFolder = currentFolder();
    play::PlayOptions options;
    options.screenshotDir = command.out.empty() ? startFolder : command.out;
    const std::string folder = folderOf(command.scenario);
    if (!folder.empty() && !SetCurrentDirectoryA(folder.c_str())) {
        std::fprintf(stderr, "tarnwick-play: cannot enter %s\n", folder.c_str());
        return kWrongInput;
    }
    const play::PlayResult result = play::playScenario(scenario, host, log, options);
    int status = result.ok() && violations == 0 ? kOk : kFailed;
    if (!command.compare.empty()) {
        SetCurrentDirectoryA(startFolder.c_str());
        const int compared = compareWith(log.text(), command.compare);
        status = compared != kOk ? compared : status;
    }
    return status;
}

LONG WINAPI reportCrash(EXCEPTION_POINTERS* pointers) {
    std::fprintf(stderr, "tarnwick-play: crashed with exception 0x%08lX at %p\n",
                 pointers->ExceptionRecord->ExceptionCode, pointers->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    ExitProcess(kCrashed);
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(reportCrash);
    _setmode(_fileno(stdout), _O_BINARY);  // the log and the reference end their lines with \n alone
    const std::optional<CommandLine> command = readCommandLine(argc, argv);
    if (!command) {
        std::fputs(kUsage, stderr);
        return kWrongInput;
    }
    try {
        return command->reference ? writeReference(*command) : playFile(*command);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwick-play: %s\n", error.what());
        return kWrongInput;
    }
}
