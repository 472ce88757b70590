// tarnwick-play: plays a scenario on the emulated host with Tarnwick.dll and writes its log, or
// writes the reference of the DLL's vocabulary or the manual.
//
//   tarnwick-play SCENARIO [--out DIR] [--compare LOG | --record LOG] [--time-limit SECONDS]
//   tarnwick-play --check SCENARIO
//   tarnwick-play --reference [--compare FILE]
//   tarnwick-play --manual CHAPTERS [--compare FILE]
//
// Exit status: 0 when all went well, 1 when an expectation failed, a fault happened, the output
// differs from the file given to --compare or the log given to --record could not be written, 2
// for wrong input or a wrong command line, 3 when the program crashed.
#include "compare.h"
#include "crash_report.h"
#include "emulated_host.h"
#include "encoding.h"
#include "files.h"
#include "manual.h"
#include "parser.h"
#include "play_log.h"
#include "player.h"
#include "reference.h"
#include "violations.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tarnwick;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kWrongInput = 2;
constexpr int kCrashed = 3;
// A day is 86400 seconds, or 86400000 milliseconds, which still fits the unsigned product that
// playFile() makes.
constexpr unsigned kLongestTimeLimit = 24 * 60 * 60;

struct CommandLine {
    // An empty string means the option was not given, and the checks on the command line rely on
    // that.
    std::string scenario;  // every name in UTF-8
    std::string out;
    std::string compare;
    std::string record;  // where the log of a play that passed is written
    std::string manual;  // the folder of the manual's chapters
    unsigned timeLimitSeconds = 60;
    bool check = false;
    bool reference = false;
    bool help = false;
};

const char kUsage[] =
    "usage: tarnwick-play SCENARIO [--out DIR] [--compare LOG | --record LOG] [--time-limit SECONDS]\n"
    "       tarnwick-play --check SCENARIO\n"
    "       tarnwick-play --reference [--compare FILE]\n"
    "       tarnwick-play --manual CHAPTERS [--compare FILE]\n"
    "       tarnwick-play --help\n"
    "\n"
    "  SCENARIO              a scenario file (docs/scenarios.md); its log goes to standard output\n"
    "  --out DIR             where screenshots with a relative name go (made when missing);\n"
    "                        the folder the player was started in when not given\n"
    "  --compare LOG         compare the log (or the reference) with this file; a difference\n"
    "                        is shown as a unified diff and makes the exit status 1\n"
    "  --record LOG          write the log to this file when the play passes: what --compare\n"
    "                        compares with\n"
    "  --time-limit SECONDS  end a play that runs longer, with a FAULT line (60 when not given)\n"
    "  --check               read the scenario and report wrong input; play nothing\n"
    "  --reference           write the DLL's vocabulary as Markdown\n"
    "  --manual CHAPTERS     write the manual from the folder of its chapters (docs/manual)\n"
    "\n"
    "exit status: 0 all went well, 1 an expectation failed, a fault happened, the output\n"
    "differs or the log could not be recorded, 2 wrong input or command line, 3 the player crashed\n";

// The command line, or what is wrong with it.
struct Reading {
    // To be acted on only when `wrong` is empty or help was asked for; otherwise it may be filled
    // in part.
    CommandLine command;
    std::string wrong;
};

std::optional<unsigned> wholeSeconds(const std::string& text) {
    // Six characters hold the limit of 86400 and keep std::stoul from overflowing. The digits-only
    // test refuses signs, blanks and fractions, which std::stoul would partly accept.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned value = static_cast<unsigned>(std::stoul(text));
    return value >= 1 && value <= kLongestTimeLimit ? std::optional<unsigned>(value) : std::nullopt;
}

// Reads the arguments one by one up to the first mistake, then checks which of them go together.
// An option given twice keeps its last value.
Reading readCommandLine(const std::vector<std::string>& args) {
    Reading reading;
    CommandLine& command = reading.command;
    for (size_t i = 0; i < args.size() && reading.wrong.empty(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue =
            arg == "--out" || arg == "--compare" || arg == "--record" || arg == "--time-limit" || arg == "--manual";
        // Checked before the branches below, which step to args[++i] without looking at the size.
        // The value is taken as it stands, even when it starts with a dash.
        if (takesValue && i + 1 == args.size()) {
            reading.wrong = arg + " needs a value";
            break;
        }
        if (arg == "--help" || arg == "-h") {
            command.help = true;
        } else if (arg == "--reference") {
            command.reference = true;
        } else if (arg == "--check") {
            command.check = true;
        } else if (arg == "--out") {
            command.out = args[++i];
        } else if (arg == "--compare") {
            command.compare = args[++i];
        } else if (arg == "--record") {
            command.record = args[++i];
        } else if (arg == "--manual") {
            command.manual = args[++i];
        } else if (arg == "--time-limit") {
            const std::optional<unsigned> seconds = wholeSeconds(args[++i]);
            if (!seconds) {
                // i already stands on the value here, so args[i] is the text that was refused.
                reading.wrong = "--time-limit takes a whole number of seconds from 1 to " +
                                std::to_string(kLongestTimeLimit) + ", not " + args[i];
            }
            // The 0 stored after a wrong value is not used, since `wrong` is set and main() stops
            // on it.
            command.timeLimitSeconds = seconds.value_or(0);
        } else if (arg.starts_with("-")) {
            // Tested after the known options, so whatever else starts with a dash is an error and
            // cannot pass for a scenario's name.
            reading.wrong = "unknown option " + arg;
        } else if (!command.scenario.empty()) {
            reading.wrong = "one scenario at a time: " + command.scenario + " and " + arg + " given";
        } else {
            command.scenario = arg;
        }
    }
    // A request for help skips the checks below, so --help needs no scenario beside it.
    if (!reading.wrong.empty() || command.help) {
        return reading;
    }
    const bool writesDocument = command.reference || !command.manual.empty();
    if (command.reference && !command.manual.empty()) {
        reading.wrong = "one document at a time: --reference or --manual";
    } else if (writesDocument && !command.scenario.empty()) {
        reading.wrong = std::string(command.reference ? "--reference" : "--manual") + " reads no scenario";
    } else if (!writesDocument && command.scenario.empty()) {
        reading.wrong = "no scenario given";
    } else if (command.check &&
               (!command.out.empty() || !command.compare.empty() || !command.record.empty() || writesDocument)) {
        reading.wrong =
            "--check only reads the scenario: it takes no --out, --compare, --record, --reference or --manual";
    } else if (!command.record.empty() && !command.compare.empty()) {
        reading.wrong = "--record writes the log that --compare compares with: give one of them";
    } else if (writesDocument && (!command.out.empty() || !command.record.empty())) {
        reading.wrong = std::string(command.reference ? "--reference" : "--manual") +
                        " plays no scenario: it takes no --out or --record";
    }
    return reading;
}

// Empty output and a zero exit when the produced text agrees with the expected one.
int compareWith(const std::string& produced, const std::string& expected, const std::string& file) {
    const std::string difference = play::compareWithExpected(produced, expected, file);
    if (!difference.empty()) {
        // The difference goes to stderr, so stdout holds only the log when a play is compared.
        std::fprintf(stderr, "%s", difference.c_str());
        return kFailed;
    }
    return kOk;
}

// The file given to --compare, read before anything runs; nothing (reported) when it cannot be.
std::optional<std::string> readExpected(const CommandLine& command) {
    if (GetFileAttributesW(play::wideFromUtf8(command.compare).c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND) {
        std::fprintf(stderr, "tarnwick-play: there is no %s to compare with: make it with --record %s\n",
                     command.compare.c_str(), command.compare.c_str());
        return std::nullopt;
    }
    std::string failure;
    std::optional<std::string> expected = play::readFile(command.compare, failure);
    if (!expected) {
        std::fprintf(stderr, "tarnwick-play: %s\n", failure.c_str());
    }
    return expected;
}

// The chapters of the manual, in the order of their file names.
std::optional<std::vector<play::ManualChapter>> readChapters(const std::string& folder) {
    std::string failure;
    const auto names = play::filesIn(folder, "*.md", failure);
    // One folder or chapter that cannot be read gives up the whole manual, rather than writing it
    // with a gap.
    if (!names) {
        std::fprintf(stderr, "tarnwick-play: %s\n", failure.c_str());
        return std::nullopt;
    }
    std::vector<play::ManualChapter> chapters;
    for (const std::string& name : *names) {
        const std::string file = folder + "/" + name;
        std::optional<std::string> text = play::readFile(file, failure);
        if (!text) {
            std::fprintf(stderr, "tarnwick-play: %s\n", failure.c_str());
            return std::nullopt;
        }
        // The chapter keeps its path with the folder in front, not the bare file name.
        chapters.push_back({file, std::move(*text)});
    }
    return chapters;
}

// The manual links to its chapters' folder as it lies beside it: docs/manual.md, docs/manual/.
std::string lastFolderName(std::string folder) {
    // Trailing slashes go first, or docs/manual/ would give an empty name; it gives "manual" now.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    // Without a slash find_last_of() returns npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    return folder.substr(folder.find_last_of("/\\") + 1);
}

// Tarnwick with extras offers its ACEs in the editor's submenu "Extras".
bool hasExtras(const host::Library& library) {
    for (const host::AceEntry& entry : library.vocabulary().entries(host::AceKind::Action)) {
        if (!entry.menuPath.empty() && entry.menuPath.front() == "Extras") {
            return true;
        }
    }
    return false;
}

// The chapters of the folder, then, for Tarnwick with extras, those of its extras/ folder, whose
// paths are written from the manual's folder as the others' are.
std::optional<std::string> manualMarkdown(const CommandLine& command, const host::Library& library) {
    std::optional<std::vector<play::ManualChapter>> chapters = readChapters(command.manual);
    if (chapters && hasExtras(library)) {
        std::optional<std::vector<play::ManualChapter>> extras = readChapters(command.manual + "/extras");
        if (!extras) {
            return std::nullopt;
        }
        chapters->insert(chapters->end(), extras->begin(), extras->end());
    }
    if (!chapters) {
        return std::nullopt;
    }
    const play::FileReader readFile = [&](const std::string& path, std::string& failure) {
        return play::readFile(command.manual + "/" + path, failure);
    };
    try {
        return play::manualMarkdown(library.vocabulary(), *chapters, lastFolderName(command.manual), readFile);
    } catch (const play::ManualError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return std::nullopt;
    }
}

int writeDocument(const CommandLine& command) {
    std::optional<std::string> expected;
    // The assignment is tested for holding a value: without --compare nothing is read and
    // `expected` stays empty, which later means "write to stdout". Reading it first reports a
    // wrong name before the DLL is loaded.
    if (!command.compare.empty() && !(expected = readExpected(command))) {
        return kWrongInput;
    }
    host::Library library("Tarnwick.dll");
    const std::optional<std::string> markdown =
        command.reference ? play::referenceMarkdown(library) : manualMarkdown(command, library);
    if (!markdown) {
        return kWrongInput;
    }
    if (expected) {
        return compareWith(*markdown, *expected, command.compare);
    }
    std::fputs(markdown->c_str(), stdout);
    return kOk;
}

// Only wrong input in the scenario is handled here; other exceptions go on to the handler in
// main().
std::optional<play::Scenario> parse(const CommandLine& command, const std::string& text, const host::Library& dll) {
    try {
        return play::parseScenario(command.scenario, text, dll.vocabulary());
    } catch (const play::ScenarioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return std::nullopt;
    }
}

// Where screenshots go: --out (made when missing, and named in messages as the user wrote it), or
// the folder the player started in.
std::optional<std::string> screenshotFolder(const CommandLine& command) {
    if (command.out.empty()) {
        // Without --out nothing is created. playFile() calls this before it enters the scenario's
        // folder, so this is still the folder the player was started in.
        return play::currentFolder();
    }
    const std::string failure = play::makeFolder(command.out);
    if (!failure.empty()) {
        std::fprintf(stderr, "tarnwick-play: %s\n", failure.c_str());
        return std::nullopt;
    }
    return play::fullPath(command.out);
}

// The log of a play that passed, as --compare will read it; the status of the play.
int record(const CommandLine& command, const std::string& fullName, const std::string& log, int status) {
    // A failed play leaves an earlier recorded log as it is and keeps its own status, so a bad run
    // cannot become the reference.
    if (status != kOk) {
        std::fprintf(stderr, "tarnwick-play: %s is not written: the play did not pass\n", command.record.c_str());
        return status;
    }
    // Writes to the full path, since the current folder may have changed by now; the name the user
    // typed is passed along as well.
    const std::string failure = play::writeFile(fullName, log, command.record);
    if (!failure.empty()) {
        std::fprintf(stderr, "tarnwick-play: %s\n", failure.c_str());
        return kFailed;
    }
    return kOk;
}

std::string folderOf(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Everything the command line names by a relative path is read or resolved before the current
// folder changes. The order of the steps below depends on that.
int playFile(const CommandLine& command) {
    std::string failure;
    const std::optional<std::string> text = play::readFile(command.scenario, failure);
    if (!text) {
        std::fprintf(stderr, "tarnwick-play: %s\n", failure.c_str());
        return kWrongInput;
    }
    if (command.check) {
        // Checking needs only the vocabulary, so the library is loaded without an emulated host
        // and nothing is played.
        const host::Library library("Tarnwick.dll");
        return parse(command, *text, library) ? kOk : kWrongInput;
    }
    std::optional<std::string> expected;
    // Read before the play, so that a wrong name does not cost a whole run, and before the folder
    // changes, since the name may be relative.
    if (!command.compare.empty() && !(expected = readExpected(command))) {
        return kWrongInput;
    }
    int violations = 0;
    play::PlayLog log(stdout);
    // Set before the host is created, so that violations while the DLL is loaded are caught as
    // well. The handler holds references to `violations` and `log`, which are declared before
    // `host` and so outlive it.
    host::setViolationHandler([&](const host::Violation& violation) {
        ++violations;
        log.line("VIOLATION: " + violation.describe());
        std::fprintf(stderr, "tarnwick-play: violation: %s\n", violation.describe().c_str());
    });
    host::EmulatedHost host("Tarnwick.dll");
    const std::optional<play::Scenario> scenario = parse(command, *text, host.library());
    if (!scenario) {
        return kWrongInput;
    }
    play::PlayOptions options;
    options.timeLimitMs = command.timeLimitSeconds * 1000;
    const std::optional<std::string> screenshots = screenshotFolder(command);
    if (!screenshots) {
        return kWrongInput;
    }
    options.screenshotDir = *screenshots;
    // A relative name given to --record is meant from the folder the player was started in, so it
    // is made absolute here. An empty result means nothing is to be recorded.
    const std::string recordTo =
        command.record.empty() ? "" : play::fullPath(command.record);  // before the folder changes
    // The files a scenario's actions name are found beside it, as an application finds its own.
    const std::string folder = folderOf(command.scenario);
    // A scenario named without a folder is already in the current one, so there is nothing to
    // enter.
    if (!folder.empty() && !play::enterFolder(folder)) {
        std::fprintf(stderr, "tarnwick-play: cannot enter %s: %s\n", folder.c_str(),
                     play::systemMessage(GetLastError()).c_str());
        return kWrongInput;
    }
    const play::PlayResult result = play::playScenario(*scenario, host, log, options);
    // A violation fails the play even when every expectation held. The count is read after the
    // play, when the handler has added those that happened during it.
    const int status = result.ok() && violations == 0 ? kOk : kFailed;
    if (!recordTo.empty()) {
        return record(command, recordTo, log.text(), status);
    }
    if (expected) {
        const int compared = compareWith(log.text(), *expected, command.compare);
        // A log that agrees does not hide a failed play: the status of the play is returned then.
        // A difference gives 1 in either case.
        return compared != kOk ? compared : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first, so that a crash in any later step, reading the arguments included, ends with
    // its own exit status.
    play::reportCrashes(kCrashed);
    _setmode(_fileno(stdout), _O_BINARY);  // the log and the reference end their lines with \n alone
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // main() gets its arguments in the ANSI code page, while the rest of the program expects
        // names in UTF-8.
        args.push_back(play::utf8FromAnsi(argv[i]));
    }
    const Reading reading = readCommandLine(args);
    // Help comes before the error, so --help followed by an unknown option still prints the usage
    // and returns 0.
    if (reading.command.help) {
        std::fputs(kUsage, stdout);
        return kOk;
    }
    if (!reading.wrong.empty()) {
        std::fprintf(stderr, "tarnwick-play: %s\n\n%s", reading.wrong.c_str(), kUsage);
        return kWrongInput;
    }
    try {
        const bool writesDocument = reading.command.reference || !reading.command.manual.empty();
        return writesDocument ? writeDocument(reading.command) : playFile(reading.command);
    } catch (const std::exception& error) {
        // Catches what the steps above did not handle themselves, such as a HostError that leaves
        // the host's code, and counts it as wrong input.
        std::fprintf(stderr, "tarnwick-play: %s\n", error.what());
        return kWrongInput;
    }
}
