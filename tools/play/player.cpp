/*
 * Plays one parsed scenario against a hosted object and counts its faults and expectations. Events
 * are hooked to the object's triggers, those at start run once, and a message loop then pumps
 * until the input has finished and settled. Statements come from start events, from triggers or
 * from the input player, so run() can be entered again while an action is still under way, and the
 * log's nesting follows the call stack. Errors thrown by a statement become logged faults and the
 * play goes on. The time limit reports from its own thread, through the running lines and an
 * atomic flag.
 */
#include "player.h"

#include "crash_report.h"
#include "encoding.h"
#include "evaluator.h"
#include "files.h"
#include "hosted_object.h"
#include "input_player.h"
#include "keys.h"
#include "missed_aim.h"
#include "pointer.h"
#include "running_lines.h"
#include "screenshot.h"
#include "text.h"
#include "time_limit.h"
#include "wine.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

namespace tarnwick::play {
namespace {

using host::AceKind;
using host::HostedObject;
using host::Value;

constexpr ULONGLONG kSettleMs = 300;  // for posted menu messages after the input's end

// Entries without a menu title are logged by their name.
std::string titleOf(const host::AceEntry& ace) {
    return ace.menuTitle.empty() ? ace.name() : ace.menuTitle;
}

// Begins with a space when there is anything to join, so the result can be put straight after a
// title; no values give an empty text.
std::string joined(const std::vector<Value>& values) {
    std::string text;
    for (const Value& value : values) {
        text += (text.empty() ? " " : ", ") + describe(value);
    }
    return text;
}

// The file's own name, so that a log does not depend on the folder it was played from.
std::string ownName(const std::string& file) {
    // Either separator counts, so "plays\menus/first.txt" gives "first.txt".
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// Travels through EnumWindows as its LPARAM: main goes in, found and title come out.
struct BoxSearch {
    HWND main;
    bool found;
    std::string title;
};

// EnumWindows goes on as long as this returns TRUE, so the FALSE at the first match ends the
// search. A match is a visible window of this process, other than the main one, whose class is
// #32770, the system's class for dialog boxes.
BOOL CALLBACK findBox(HWND window, LPARAM searching) {
    BoxSearch& search = *reinterpret_cast<BoxSearch*>(searching);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // A longer class name is cut to 15 characters, which still cannot equal the six of "#32770".
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (window == search.main || process != GetCurrentProcessId() || !IsWindowVisible(window) ||
        std::string_view(className) != "#32770") {
        return TRUE;
    }
    // Not GetWindowTextW, which sends WM_GETTEXT to the blocked thread that owns the window.
    wchar_t title[256] = {};
    InternalGetWindowText(window, title, 256);
    search.found = true;
    search.title = utf8FromWide(title);
    return FALSE;
}

// A dialog box of this process open beside the main window (Wine's "About Wine" from the window
// menu is one), which blocks the play until it is closed: "; the window ... was open ...".
std::string openBoxBeside(HWND main) {
    BoxSearch search{main, false, {}};
    // The search can live on this stack because EnumWindows makes its callbacks before it returns.
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
    return search.found ? "; the window \"" + search.title + "\" was open, which waits until it is closed" : "";
}

class Player {
  public:
    // The scenario, the host and the log are kept by reference and must outlive the player; the
    // options are copied. The three entries that error reports need are looked up once here, as
    // observe() compares against onError_ at every trigger.
    Player(const Scenario& scenario, host::EmulatedHost& host, PlayLog& log, const PlayOptions& options)
        : scenario_(scenario), fileName_(ownName(scenario.file)), host_(host), log_(log), options_(options) {
        const host::Vocabulary& vocabulary = host.vocabulary();
        onError_ = vocabulary.find(AceKind::Condition, "On Error").index;
        errorNumber_ = vocabulary.find(AceKind::Expression, "Error Number").index;
        errorString_ = vocabulary.find(AceKind::Expression, "Error String").index;
    }

    PlayResult play() {
        // In place before the object is made, so that a hang in its creation or in a start event
        // is within the limit's reach too.
        const TimeLimit limit(options_.timeLimitMs, [this] { timeIsUp(); });
        const CrashWatch crashWatch(running_);
        object_ = std::make_unique<HostedObject>(host_);
        object_->observeTriggers([this](HostedObject&, int condition) { observe(condition); });
        // Each handler keeps a reference to its event inside the scenario's own list, so that list
        // must not change while the object can still fire triggers. All are hooked up before the
        // first start event runs, since its actions may already cause triggers.
        for (const Event& event : scenario_.events) {
            if (!event.atStart) {
                object_->onTrigger(event.trigger->index, event.triggerArgs,
                                   [this, &event](HostedObject&) { runTriggered(event); });
            }
        }
        // A menu that appears under the pointer highlights the item there: the pointer starts in
        // the screen's corner, away from every menu, so each play sees the same rollovers.
        if (options_.parkPointer) {
            pointerTo({0, 0}, Button::None);
        }
        InputPlayer input(scenario_.input, scenario_.stepMs,
                          {
                              .run = [this](const Statement& step) { run(step); },
                              .holds = [this](const Statement& step) { return waitIsOver(step); },
                              .waitedInVain = [this](const Statement& step) { waitedInVain(step); },
                              .menuClosed =
                                  [this] {
                                      fault("a menu was still open after the input had ended: the player closed it " +
                                            running_.describe());
                                  },
                          });
        // Lets pointer() put work off with later(). It points to a local of this method, so it is
        // cleared as soon as the wait for the end is over.
        input_ = &input;
        if (scenario_.usesTextFields) {
            host_.textField(1);  // both, there from the start as an application's own fields are
        }
        // Started ahead of the start events because an action in one of them may open a menu and
        // not return until it is closed.
        input.start();
        for (const Event& event : scenario_.events) {
            if (event.atStart) {
                runEvent(event, "on start");
            }
        }
        waitForTheEnd(input);
        input_ = nullptr;
        // Writes a trigger still pending from the play itself. One that came during destroy()
        // would still be written, as the summary's line flushes it.
        log_.finish();
        object_->destroy();
        host_.removeTextFields();
        // timeIsUp() leaves result_.faults alone and only raises the flag, so its fault is added
        // here, on the play's thread. This matters when atTimeLimit is set; otherwise the process
        // has already ended.
        result_.faults += timedOut_ ? 1 : 0;
        log_.line(summary());
        return result_;
    }

  private:
    // The input must have finished, no menu loop may be running, and kSettleMs must have passed
    // since the input's last activity. With the last activity at tick 10000, the loop can end at
    // the first pass from tick 10300 on; later activity moves that point back.
    void waitForTheEnd(InputPlayer& input) {
        for (;;) {
            host_.pump();
            if (input.finished() && !inMenuLoop() && GetTickCount64() >= input.lastActivity() + kSettleMs) {
                break;
            }
            // Wakes on a new message, or after 10 ms so that the settling time is checked even
            // when none comes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    // On the time limit's thread, while the play's thread may be blocked anywhere.
    void timeIsUp() {
        timedOut_ = true;
        const std::string what = "the time limit of " + seconds(options_.timeLimitMs) + " ran out " +
                                 running_.describe() + openBoxBeside(host_.window());
        log_.interject("FAULT: " + what);
        std::fprintf(stderr, "tarnwick-play: %s\n", what.c_str());
        // With a handler the process lives on and play() may still return its result; without one,
        // the summary is written here because play() will not get to it.
        if (options_.atTimeLimit) {
            options_.atTimeLimit();
            return;
        }
        // The 1 is this fault, which result_ does not hold yet: with two counted so far, the
        // summary says 3 faults.
        log_.interject(summary(1));
        std::fflush(stdout);
        std::fflush(stderr);
        // Nothing else can run safely beside a thread stopped at an unknown place (it may hold a
        // lock of the system's): no exit handlers, no DLL detaching.
        TerminateProcess(GetCurrentProcess(), 1);
    }

    // Gives "end: 3 of 4 expectations met, 1 fault", or "end: 2 faults" when nothing was expected,
    // or just "end" when there is neither.
    std::string summary(int furtherFaults = 0) const {
        std::string text = "end";
        const int expectations = result_.expectationsMet + result_.expectationsFailed;
        if (expectations > 0) {
            text += ": " + std::to_string(result_.expectationsMet) + " of " + std::to_string(expectations) +
                    " expectations met";
        }
        const int faults = result_.faults + furtherFaults;
        if (faults > 0) {
            text += (expectations > 0 ? ", " : ": ") + std::to_string(faults) + (faults == 1 ? " fault" : " faults");
        }
        return text;
    }

    // Counts and reports but does not throw, so a caller that cannot go on has to return by
    // itself.
    void fault(const std::string& what) {
        ++result_.faults;
        log_.line("FAULT: " + what);
        std::fprintf(stderr, "tarnwick-play: %s\n", what.c_str());
    }

    // Every trigger of the DLL: an error is written at once with its code and text; any other
    // trigger is written when no event ran for it.
    void observe(int condition) {
        if (condition == onError_) {
            const int32_t code = object_->callExpression(errorNumber_, {}).integer();
            const Value text = object_->callExpression(errorString_, {});
            log_.line("error " + std::to_string(code) + " " + quoted(utf8FromAnsi(withoutTrailingBlanks(text.text()))));
            return;
        }
        log_.triggered(titleOf(host_.vocabulary().entry(AceKind::Condition, condition)));
    }

    void runTriggered(const Event& event) {
        // The events of an error sit under its error line.
        std::optional<PlayLog::Nest> underError;
        if (event.trigger->index == onError_) {
            underError.emplace(log_);
        }
        runEvent(event, "on " + quoted(titleOf(*event.trigger)) + joined(event.triggerArgs));
    }

    // Conditions are tested in order, and the first that is false or cannot be worked out ends the
    // event before its on line is written. If nothing else was logged meanwhile, the trigger stays
    // pending and is reported as having run no event, unless another event runs for it.
    void runEvent(const Event& event, const std::string& header) {
        for (const Condition& condition : event.conditions) {
            if (!holds(condition.check).value_or(false)) {
                return;
            }
        }
        log_.eventRuns(header);
        // Names the event in running_, which a report of the time limit describes; each statement
        // adds an entry of its own in run().
        const RunningLines::Entry running(running_, where(event.where), header);
        PlayLog::Nest nest(log_);
        for (const Statement& statement : event.body) {
            run(statement);
        }
    }

    // Nothing when an argument could not be worked out (the fault is logged).
    std::optional<std::vector<Value>> arguments(const std::vector<Expr>& exprs, const CallSeen& seen = {}) {
        std::vector<Value> values;
        try {
            for (const Expr& expr : exprs) {
                values.push_back(evaluate(expr, *object_, fileName_, seen));
            }
        } catch (const std::exception& error) {
            fault(error.what());
            return std::nullopt;
        }
        return values;
    }

    // Gives the condition's plain result; applying a "not" is left to the callers, holds() and
    // expectIf().
    std::optional<bool> test(const AceCall& call) {
        std::optional<std::vector<Value>> args = arguments(call.args);
        if (!args) {
            return std::nullopt;
        }
        return object_->callCondition(call.ace->index, *args);
    }

    // An exception ends only this statement: it is logged with the statement's position, and the
    // next one in the event or the input still runs.
    void run(const Statement& s) {
        const RunningLines::Entry running(running_, where(s.where), s.source);
        try {
            switch (s.type) {
                case Statement::Type::Action:
                    return action(s);
                case Statement::Type::Print:
                    return print(s);
                case Statement::Type::Expect:
                    return expect(s);
                case Statement::Type::ExpectIf:
                    return expectIf(s);
                case Statement::Type::Screenshot:
                    return screenshot(s);
                case Statement::Type::Key:
                    log_.line(s.source);
                    // Asked at the moment of the step, because whether a menu is open is not known
                    // earlier.
                    if (typedAsInput(s.key, inMenuLoop())) {
                        typeKey(s.key);
                    } else {
                        postKey(host_.window(), s.key);
                    }
                    return;
                case Statement::Type::Focus:
                    log_.line(s.source);
                    // SetFocus only moves the focus among the windows of this thread, so the main
                    // window is brought to the foreground first. A focusField of 0 means the main
                    // window itself.
                    SetForegroundWindow(host_.window());
                    SetFocus(s.focusField ? host_.textField(s.focusField) : host_.window());
                    return;
                case Statement::Type::Type:
                    return type(s);
                case Statement::Type::Click:
                case Statement::Type::RightClick:
                case Statement::Type::Move:
                    return pointer(s);
                case Statement::Type::Wait:
                case Statement::Type::WaitUntil:
                    // Only the log line is written here; the input player does the waiting and
                    // asks waitIsOver().
                    log_.line(s.source);
                    return;
            }
        } catch (const std::exception& error) {
            fault(where(s.where) + ": " + error.what());
        }
    }

    std::string where(Where at) const {
        return fileName_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    }

    // Whether the check of a wait until or an and line holds, or nothing when it could not be worked
    // out.
    std::optional<bool> holds(const Statement& s) {
        // A check is either a condition call, which may be negated, or a comparison of two values.
        // A condition that is true under a "not" gives false, but one that could not be worked out
        // stays nothing, negated or not.
        if (s.call.ace) {
            const std::optional<bool> holds = test(s.call);
            return holds ? std::optional<bool>(*holds != s.negated) : std::nullopt;
        }
        const std::optional<std::vector<Value>> values = arguments(s.values);
        return values ? std::optional<bool>(compare(s.comparison, (*values)[0], (*values)[1])) : std::nullopt;
    }

    // A fault in the check ends the wait as well.
    bool waitIsOver(const Statement& s) {
        const RunningLines::Entry running(running_, where(s.where), s.source);
        // runEvent() takes the same missing answer as false. Here that would keep the wait going
        // and log the fault again at each further check.
        return holds(s).value_or(true);
    }

    void waitedInVain(const Statement& s) {
        fault(where(s.where) + ": " + s.source + ": not so within " + seconds(static_cast<unsigned>(s.waitMs)));
    }

    // The arguments are worked out before the line is written, so a failing one leaves only its
    // fault, and the line shows the values passed rather than the source.
    void action(const Statement& s) {
        std::optional<std::vector<Value>> args = arguments(s.call.args);
        if (!args) {
            return;
        }
        log_.line(quoted(titleOf(*s.call.ace)) + joined(*args));
        // Opened after the action's own line and kept through the call, so that whatever the
        // action triggers is indented beneath it.
        PlayLog::Nest nest(log_);
        object_->callAction(s.call.ace->index, *args);
    }

    void print(const Statement& s) {
        std::optional<std::vector<Value>> value = arguments(s.values);
        if (value) {
            const Value& v = value->front();
            // Texts are held in the ANSI code page, while the log is UTF-8.
            log_.line("print " + (v.isText() ? utf8FromAnsi(v.text()) : std::to_string(v.integer())));
        }
    }

    void type(const Statement& s) {
        std::optional<std::vector<Value>> text = arguments(s.values);
        if (text) {
            // Written before the typing, so that lines the typing causes come after it.
            log_.line(s.source);
            typeText(text->front().text());
        }
    }

    // When a value cannot be worked out, only a fault is counted: the expectation is neither met
    // nor failed and is missing from the summary's total.
    void expect(const Statement& s) {
        std::optional<std::vector<Value>> values = arguments(s.values);
        if (!values) {
            return;
        }
        const Value& got = (*values)[0];
        const Value& wanted = (*values)[1];
        // Equality goes without its symbol, as in "got 3, wanted 5"; another comparison puts its
        // symbol before the wanted value.
        const std::string how =
            s.comparison == Comparison::Equal ? "" : comparisonSymbol(s.comparison) + std::string(" ");
        judge(s, compare(s.comparison, got, wanted), "got " + describe(got) + ", wanted " + how + describe(wanted));
    }

    void expectIf(const Statement& s) {
        std::optional<bool> holds = test(s.call);
        if (holds) {
            // The failure text tells the plain result, so a negated check that fails reads "the
            // condition is true".
            judge(s, *holds != s.negated, std::string("the condition is ") + (*holds ? "true" : "false"));
        }
    }

    // A failed expectation has its own count, apart from the faults, and does not stop the play.
    void judge(const Statement& s, bool met, const std::string& failure) {
        if (met) {
            ++result_.expectationsMet;
            log_.line(s.source + ": ok");
            return;
        }
        ++result_.expectationsFailed;
        log_.line(s.source + ": FAILED, " + failure + " (line " + std::to_string(s.where.line) + ")");
        std::fprintf(stderr, "%s: expect failed: %s\n", where(s.where).c_str(), failure.c_str());
    }

    void screenshot(const Statement& s) {
        log_.line(s.source);
        // With the folder "out", "menu.bmp" becomes "out\menu.bmp"; an absolute path, or any path
        // when no folder is set, is used as it stands.
        const std::string file =
            options_.screenshotDir.empty() || isAbsolutePath(s.file) ? s.file : options_.screenshotDir + "\\" + s.file;
        const std::string failure = writeScreenshot(host_.window(), file);
        if (!failure.empty()) {
            fault(where(s.where) + ": " + failure);
        }
    }

    void pointer(const Statement& s) {
        // Filled while the arguments are worked out but logged only after the step's own line, so
        // that the warnings follow the step they belong to.
        std::vector<std::pair<const Expr*, std::vector<Value>>> failed;  // the calls that gave their failure value
        std::optional<std::vector<Value>> values =
            arguments(s.values, [&failed](const Expr& call, const std::vector<Value>& args, const Value& result) {
                if (!result.isText() && result.integer() == -1) {
                    failed.emplace_back(&call, args);
                }
            });
        if (!values) {
            return;
        }
        log_.line(s.source);
        // These are warnings, not faults: the count stays the same and the pointer still goes to
        // the point.
        for (const auto& [call, args] : failed) {
            const std::string why = whyMinusOne(args, *object_);
            log_.line("warning: " + describeCall(*call, args) +
                      " gave -1, its failure value, so the pointer may miss what it aims at" +
                      (why.empty() ? "" : ": " + why));
        }
        const POINT point{(*values)[0].integer(), (*values)[1].integer()};
        std::optional<MenuItemAt> item;
        Button button = Button::None;
        if (s.type == Statement::Type::Click) {
            button = Button::Left;
        } else if (s.type == Statement::Type::RightClick) {
            button = Button::Right;
            // Looked up before the click, which may close the menu or open another in its place.
            item = menuItemAt(point);
        }
        const std::string failure = pointerTo(point, button);
        if (!failure.empty()) {
            fault(where(s.where) + ": " + failure);
            return;
        }
        // Only a right click on a menu item gets here with an item. The check has to wait until
        // the click has had its effect, and by then this method has returned, so item and point
        // are captured by value.
        if (item && input_) {
            input_->later([this, item, point] { rightClickStandIn(*item, point); });
        }
    }

    // Windows sends WM_MENURBUTTONUP to the owner when the right button is released on a menu
    // item; Wine never does. Under Wine a right click that left the menu open (it did not choose
    // the item) is delivered the way Windows would; on Windows it would come twice.
    void rightClickStandIn(const MenuItemAt& item, POINT point) {
        if (!host::runsUnderWine()) {
            return;
        }
        // The menu under the point must be the one from before the click. If it is gone, or
        // another menu is there, no message is sent.
        std::optional<MenuItemAt> now = menuItemAt(point);
        if (inMenuLoop() && now && now->menu == item.menu) {
            SendMessageA(host_.window(), WM_MENURBUTTONUP, item.position, reinterpret_cast<LPARAM>(item.menu));
        }
    }

    const Scenario& scenario_;
    std::string fileName_;
    host::EmulatedHost& host_;
    PlayLog& log_;
    PlayOptions options_;
    std::unique_ptr<HostedObject> object_;
    // Set only while play() has its input player in use; null otherwise.
    InputPlayer* input_ = nullptr;
    PlayResult result_;
    RunningLines running_;
    // Atomic because the time limit's thread sets it and the play's thread reads it.
    std::atomic<bool> timedOut_ = false;
    int onError_ = 0;
    int errorNumber_ = 0;
    int errorString_ = 0;
};

}  // namespace

// Each call makes a new player, so the counts and the hosted object start afresh, while the host
// and the log are the caller's and carry on.
PlayResult playScenario(const Scenario& scenario, host::EmulatedHost& host, PlayLog& log, const PlayOptions& options) {
    return Player(scenario, host, log, options).play();
}

}  // namespace tarnwick::play
