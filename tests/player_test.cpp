// The scenario player: wrong scenarios rejected with their place and a clear message before
// anything runs, values worked out as the host does (32-bit wrap-around, texts joined), a failing
// expectation counted, texts kept intact between the file, the DLL and the log, a play that
// always ends, and the program as a user runs it. The examples are played by CTest, one test each
// (CMakeLists.txt).
#include "support/test_host.h"

#include "compare.h"
#include "crash_report.h"
#include "evaluator.h"
#include "lexer.h"
#include "manual.h"
#include "names.h"
#include "parser.h"
#include "player.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using play::Scenario;
using play::ScenarioError;

// The file name given here is the one that the expected messages and faults begin with. A wrong
// text leaves as a ScenarioError, so tests that call this directly must pass a scenario that
// parses.
Scenario parse(const std::string& text) {
    return play::parseScenario("bad.scenario", text, testHost().vocabulary());
}

// The message parseScenario gives, or "(accepted)".
std::string messageFor(const std::string& text) {
    // Only ScenarioError is turned into text; another kind of exception would pass through and
    // fail the test. The scenario is parsed and then dropped, so no row runs anything.
    try {
        parse(text);
    } catch (const ScenarioError& error) {
        return error.what();
    }
    return "(accepted)";
}

class PlayerTest : public HostTest {
  protected:
    // What a scenario plays with here: the pointer stays where it is, since other suites may be using it.
    static play::PlayOptions pointerLeftAlone() {
        play::PlayOptions options;
        options.parkPointer = false;
        return options;
    }
};

// The text with each @ made a NUL byte.
std::string withNul(std::string text) {
    std::replace(text.begin(), text.end(), '@', '\0');
    return text;
}

TEST_F(PlayerTest, WrongScenariosAreRejectedWithTheirPlace) {
    struct Case {
        const char* row;
        std::string text;
        std::string message;
    };
    const std::string kKeyList =
        "DOWN, UP, LEFT, RIGHT, RETURN, ENTER, ESCAPE, ESC, TAB, SPACE, HOME, END, PGUP, PGDN, DEL, DELETE, INS, "
        "INSERT, BACK, BACKSPACE, ALT, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, "
        "F18, F19, F20, F21, F22, F23, "
        "F24, a letter, digit or punctuation character, and CTRL+, SHIFT+ or ALT+ before any of these";
    const Case cases[] = {
        {"unknown action", "on start\n    \"Add Iten\" 1\n",
         "bad.scenario:2:5: there is no action \"Add Iten\"; did you mean \"Add Item\"?"},
        {"unknown condition", "on \"On Item Selected\" -1, \"\"\n",
         "bad.scenario:1:4: there is no condition \"On Item Selected\"; did you mean \"On Popup Item Selected\" or "
         "\"On Item Rollover\"?"},
        {"a wrongly-cased action", "on start\n    \"add item\" 1\n",
         "bad.scenario:2:5: there is no action \"add item\"; did you mean \"Add Item\"? Names are case-sensitive."},
        {"a wrongly-cased keyword", "on start\n    print totalStoredMenus()\n",
         "bad.scenario:2:11: there is no expression \"totalStoredMenus\"; did you mean TotalStoredMenus? Names are "
         "case-sensitive."},
        {"a keyword without its $", "on start\n    print LastPopupMenu()\n",
         "bad.scenario:2:11: there is no expression \"LastPopupMenu\"; did you mean LastPopupMenu$?"},
        {"a misspelt key", "input\n    key ESCAP\n",
         "bad.scenario:2:9: unknown key ESCAP; did you mean ESCAPE? The keys are " + kKeyList},
        {"a misspelt statement", "on start\n    pirnt 1\n",
         "bad.scenario:2:5: unknown statement pirnt; did you mean print?"},
        {"unknown keyword", "on start\n    print Nothing(1)\n",
         "bad.scenario:2:11: there is no expression \"Nothing\""},
        {"a title two expressions share",
         "on start\n    print 1\n    \"Set Maximum Height\" \"M\", \"\", 0, 0\n"
         "on \"On Error\" -1\n    print ItemRectLeft(\"M\", \"\", 0)\n",
         "(accepted)"},
        {"too few parameters", "on start\n    \"Add Item\" 10, \"Open\", \"File\", \"\", -1, 1\n",
         "bad.scenario:2:45: action \"Add Item\" takes 7 parameters, 6 given; parameter 7 is a text "
         "\"Keyboard Accelerator (Leave Blank for None)\""},
        {"too many parameters", "on start\n    \"Create Popup Menu\" \"File\", 2\n",
         "bad.scenario:2:33: action \"Create Popup Menu\" takes 1 parameter, 2 given"},
        {"none given", "on start\n    \"Create Popup Menu\"\n",
         "bad.scenario:2:24: action \"Create Popup Menu\" takes 1 parameter, 0 given; parameter 1 is a text "
         "\"Name of New Menu\""},
        {"text for an integer", "on start\n    \"Delete Menu\" \"File\", \"0\"\n",
         "bad.scenario:2:27: action \"Delete Menu\": parameter 2 \"Delete in Memory? (Advanced, Default=0)\" is an "
         "integer, given a text"},
        {"integer for a text", "on \"On Popup Item Selected\" -1, 7\n",
         "bad.scenario:1:33: condition \"On Popup Item Selected\": parameter 2 \"Menu Name (Leave Blank for Any "
         "Menu)\" "
         "is a text, given an integer"},
        {"expression's argument of the wrong kind", "on start\n    print TotalItems(\"File\", 0)\n",
         "bad.scenario:2:30: expression TotalItems(: parameter 2 \"Submenu of Menu\" is a text, given an integer"},
        {"expression with too few arguments", "on start\n    print ItemText$(\"File\", \"\", 1)\n",
         "bad.scenario:2:34: expression ItemText$( takes 4 parameters, 3 given; parameter 4 is an integer "
         "\"Position Method\""},
        {"arithmetic on a text", "on start\n    print \"a\" - 1\n",
         "bad.scenario:2:11: '-' works on integers, and this is a text"},
        {"expect of two kinds", "on start\n    expect LastPopupItem() = \"10\"\n",
         "bad.scenario:2:28: '=' compares an integer with a text"},
        {"texts in order", "on start\n    expect \"a\" < \"b\"\n",
         "bad.scenario:2:16: '<' compares integers; texts are compared with =, <> or ~="},
        {"integers without blanks", "on start\n    expect 1 ~= 1\n",
         "bad.scenario:2:14: '~=' compares texts; integers are compared with ="},
        {"expect without a comparison", "on start\n    expect LastPopupItem()\n",
         "bad.scenario:2:27: expected a comparison: = <> < > <= >= or ~=, found the end of the line"},
        {"wait until without a comparison", "input\n    wait until LastPopupItem() 2s\n",
         "bad.scenario:2:32: expected a comparison: = <> < > <= >= or ~=, found the number 2s"},
        {"wait until with a time but no within", "input\n    wait until \"Popup is Open\" \"M\" 2s\n",
         "bad.scenario:2:36: expected the end of the line, found the number 2s"},
        {"wait until a triggered condition", "input\n    wait until \"On Error\" -1\n",
         "bad.scenario:2:16: condition \"On Error\" is triggered by the object: it starts an event on an on line"},
        {"wait until, within too long", "input\n    wait until TotalStoredMenus() > 0 within 61s\n",
         "bad.scenario:2:46: a time of at most 60s, please"},
        {"a state condition as a trigger", "on \"Menu Exists\" \"File\"\n",
         "bad.scenario:1:4: condition \"Menu Exists\" tests a state and is never triggered: use it on an and line"},
        {"a trigger as a further condition", "on start\nand \"On Error\" -1\n",
         "bad.scenario:2:5: condition \"On Error\" is triggered by the object: it starts an event on an on line"},
        {"an on line with an expression", "on \"On Error\" LastError()\n",
         "bad.scenario:1:15: the values of an on line are fixed: give a number or a text"},
        {"an action where a condition belongs", "on start\nand \"Create Popup Menu\" \"M\"\n",
         "bad.scenario:2:5: there is no condition \"Create Popup Menu\": \"Create Popup Menu\" is an action, which "
         "runs as a line of its own in an event or the input block"},
        {"a state condition where an action belongs", "on start\n    \"Menu Exists\" \"M\"\n",
         "bad.scenario:2:5: there is no action \"Menu Exists\": \"Menu Exists\" is a condition, which is tested on "
         "an and line or after expect"},
        {"a triggered condition where an action belongs", "on start\n    \"On Error\"\n",
         "bad.scenario:2:5: there is no action \"On Error\": \"On Error\" is a condition, which starts an event on an "
         "on line"},
        {"a byte order mark in mid-file", "on start\n    print 1\xEF\xBB\xBF\n",
         "bad.scenario:2:12: unexpected invisible character U+FEFF (a byte order mark)"},
        {"a no-break space", "on start\n    print\xC2\xA0\x31\n",
         "bad.scenario:2:10: unexpected invisible character U+00A0 (a no-break space)"},
        {"CR-only line endings", "on start\r    print 1\r",
         "bad.scenario:1:9: a line ends in a CR alone here (a file with CR-only line endings); end the lines in LF "
         "or CR LF"},
        {"and without on", "and \"Menu Exists\" \"File\"\n",
         "bad.scenario:1:1: an and line belongs right after an on line or another and line"},
        {"and after the body", "on start\n    print 1\nand \"Menu Exists\" \"File\"\n",
         "bad.scenario:3:1: an and line belongs right after an on line or another and line"},
        {"a line outside every block", "    print 1\n",
         "bad.scenario:1:5: this indented line belongs to no event and no input block"},
        {"unknown statement", "on start\n    show \"File\"\n",
         "bad.scenario:2:5: unknown statement show; an action's title is written in quotes: \"Create Popup Menu\" "
         "\"File\""},
        {"input in an event", "on start\n    key DOWN\n",
         "bad.scenario:2:5: key is scripted input: it belongs in the input block"},
        {"unknown key", "input\n    key ALT+CTRL\n",
         "bad.scenario:2:9: unknown key ALT+CTRL; the keys are " + kKeyList},
        {"a wait without unit", "input\n    wait 200\n",
         "bad.scenario:2:10: expected a time such as 200ms or 2s, found the number 200"},
        {"a unit outside wait", "on start\n    print 200ms\n",
         "bad.scenario:2:11: a number with a unit (ms) belongs to wait only"},
        {"a click with one coordinate", "input\n    click 10\n",
         "bad.scenario:2:13: expected the y coordinate on the screen, found the end of the line"},
        {"a click with a negative y and no comma", "input\n    click 10 -5\n",
         "bad.scenario:2:16: expected the y coordinate on the screen; the two values were read as one subtraction: "
         "separate them with a comma when y starts with a minus (click 10, -5), found the end of the line"},
        {"a screenshot that is no PNG", "input\n    screenshot menu.bmp\n",
         "bad.scenario:2:16: a screenshot is written as PNG: name a .png file"},
        {"two input blocks", "input\n    wait 1s\ninput\n", "bad.scenario:3:1: a scenario has one input block"},
        {"an open text", "on start\n    print \"open\n", "bad.scenario:2:11: this text has no closing quote"},
        {"an unknown escape", "on start\n    print \"a\\qb\"\n",
         "bad.scenario:2:13: unknown escape in a text; use \\\" \\\\ \\t \\n \\r or \\xHH"},
        {"an escaped NUL", "on start\n    print \"a\\x00\"\n",
         "bad.scenario:2:13: a text cannot hold a NUL byte: the DLL's texts end at the first one"},
        {"an escape past ASCII", "on start\n    print \"\\xE9\"\n",
         "bad.scenario:2:12: \\x stands for an ASCII character (01 to 7F); write other characters as they are"},
        {"a character the ANSI code page lacks", "on start\n    print \"\xCE\xA9mega\"\n",
         "bad.scenario:2:11: this text holds '\xCE\xA9', which the ANSI code page (1252) cannot hold, and the DLL "
         "takes its texts in that code page"},
        {"columns count characters", "on start\n    print \"\xC3\xBC\" ; 1\n",
         "bad.scenario:2:15: unexpected character ';'"},
        {"a byte that is no UTF-8", "on start\n    print \"caf\xE9\"\n",
         "bad.scenario:2:15: this is not UTF-8 text (the byte 0xE9); save the scenario as UTF-8"},
        {"a control character in a key", "input\n    key DO\x01WN\n",
         "bad.scenario:2:11: unexpected control character 0x01"},
        {"a number too large", "on start\n    print 4294967296\n",
         "bad.scenario:2:11: this number does not fit in 32 bits"},
        {"a stray character", "on start\n    print 1 ; 2\n", "bad.scenario:2:13: unexpected character ';'"},
        {"a missing parenthesis", "on start\n    print (1 + 2\n",
         "bad.scenario:2:17: expected ')', found the end of the line"},
        {"a missing comma between parameters", "on start\n    \"Add Item\" 10 \"&Open\", \"File\", \"\", -1, 1, \"\"\n",
         "bad.scenario:2:19: a comma is missing between parameters 1 and 2 of action \"Add Item\", before the text "
         "\"&Open\""},
        {"a missing comma between an expression's arguments", "on start\n    print ItemText$(\"File\" \"\", 1, 0)\n",
         "bad.scenario:2:28: a comma is missing between parameters 1 and 2 of expression ItemText$(, before the text "
         "\"\""},
        {"a missing comma on an on line", "on \"On Popup Item Selected\" -1 \"File\"\n",
         "bad.scenario:1:32: a comma is missing between parameters 1 and 2 of condition \"On Popup Item Selected\", "
         "before the text \"File\""},
        {"a quote inside a text", "on start\n    print \"Say \"hi\"\"\n",
         "bad.scenario:2:16: the text \"Say \" ends at this quote; a quote inside a text is written \\\""},
        {"a doubled quote inside a text", "on start\n    print \"a\"\"b\"\n",
         "bad.scenario:2:13: the text \"a\" ends at this quote; a quote inside a text is written \\\""},
        {"a text before a comment", "on start\n    print \"a\"# a comment\n", "(accepted)"},
        {"a wrongly-cased on", "ON start\n    print 1\n",
         "bad.scenario:1:1: expected on, and or input at the start of a line (the lines of a block are indented), "
         "found the word ON; did you mean on? Names are case-sensitive."},
        {"a wrongly-cased input", "Input\n    wait 1s\n",
         "bad.scenario:1:1: expected on, and or input at the start of a line (the lines of a block are indented), "
         "found the word Input; did you mean input? Names are case-sensitive."},
        {"a wrongly-cased start", "on Start\n    print 1\n",
         "bad.scenario:1:4: expected start or the title of a condition in quotes, found the word Start; did you mean "
         "start? Names are case-sensitive."},
        {"a wrongly-cased every", "input EVERY 150ms\n",
         "bad.scenario:1:7: expected the end of the line, found the word EVERY; did you mean every? Names are "
         "case-sensitive."},
        {"a wrongly-cased statement", "on start\n    Print 1\n",
         "bad.scenario:2:5: unknown statement Print; did you mean print? Names are case-sensitive."},
        {"a wrongly-cased key", "input\n    key down\n",
         "bad.scenario:2:9: unknown key down; did you mean DOWN? Names are case-sensitive. The keys are " + kKeyList},
        {"a wrongly-cased ALT", "input\n    key alt+f\n",
         "bad.scenario:2:9: unknown key alt+f; did you mean ALT+F? Names are case-sensitive. The keys are " + kKeyList},
        {"a wrongly-cased key after ALT", "input\n    key ALT+Space\n",
         "bad.scenario:2:9: unknown key ALT+Space; did you mean ALT+SPACE? Names are case-sensitive. The keys are " +
             kKeyList},
        {"a letter is typed in either case", "input\n    key n\n    key N\n    key ALT+f\n    key ALT+F\n",
         "(accepted)"},
        {"a letter outside A-Z", "input\n    key \xC3\x96\n    key \xC3\xB6\n    key ALT+\xC3\x96\n    key 7\n",
         "(accepted)"},
        {"a letter the code page cannot type", "input\n    key \xCE\xA9\n",
         "bad.scenario:2:9: unknown key \xCE\xA9: a mnemonic is a letter or digit that the ANSI code page (1252) "
         "holds; the keys are " +
             kKeyList},
        {"a sign that is no letter", "input\n    key \xC2\xA7\n",
         "bad.scenario:2:9: unknown key \xC2\xA7: a mnemonic is a letter or digit that the ANSI code page (1252) "
         "holds; the keys are " +
             kKeyList},
        {"chords with CTRL and SHIFT in any order",
         "input\n    key CTRL+O\n    key SHIFT+CTRL+s\n    key CTRL+SHIFT+F5\n", "(accepted)"},
        {"a modifier twice", "input\n    key CTRL+CTRL+O\n",
         "bad.scenario:2:9: unknown key CTRL+CTRL+O; the keys are " + kKeyList},
        {"a wrongly-cased CTRL", "input\n    key ctrl+o\n",
         "bad.scenario:2:9: unknown key ctrl+o; did you mean CTRL+O? Names are case-sensitive. The keys are " +
             kKeyList},
        {"a header that is none", "print 1\n",
         "bad.scenario:1:1: expected on, and or input at the start of a line (the lines of a block are indented), "
         "found the word print"},
        {"nothing at all", "# only a comment\n", "bad.scenario:1:1: the scenario has no events and no input"},
        {"the keys of editing and F13 to F24",
         "input\n    key DEL\n    key DELETE\n    key INS\n    key INSERT\n    key PGUP\n    key PGDN\n    key BACK\n  "
         "  key "
         "BACKSPACE\n    key F13\n    key SHIFT+F24\n",
         "(accepted)"},
        {"punctuation alone and in chords",
         "input\n    key ,\n    key CTRL++\n    key CTRL+SHIFT+-\n    key ALT+.\n    key CTRL+/\n", "(accepted)"},
        {"the # key, which starts a comment", "input\n    key CTRL+#\n",
         "bad.scenario:2:9: unknown key CTRL+#: # starts a comment, so no key line names the # key"},
        {"a function key past F24", "input\n    key F25\n",
         "bad.scenario:2:9: unknown key F25; did you mean F2, F5 or F15? The keys are " + kKeyList},
        {"a NUL byte in a comment", withNul("on start\n    print 1 # a@b\n"),
         "bad.scenario:2:16: unexpected NUL byte in a comment"},
        {"a NUL byte in a comment alone", withNul("# @\n"), "bad.scenario:1:3: unexpected NUL byte in a comment"},
        {"a NUL byte after a backslash in a text", withNul("on start\n    print \"a\\@\"\n"),
         "bad.scenario:2:14: a text cannot hold a NUL byte: the DLL's texts end at the first one"},
        {"the host's text fields and the clipboard",
         "on start\n    focus field 1\n    print field 2 + clipboard\ninput\n    focus window\n    type \"a\" + 1\n",
         "(accepted)"},
        {"a text field the host lacks", "on start\n    focus field 3\n",
         "bad.scenario:2:17: the host has text fields 1 and 2"},
        {"a field without its number", "on start\n    print field\n",
         "bad.scenario:2:16: expected the number of a text field, 1 or 2, found the end of the line"},
        {"focus on what is none", "on start\n    focus menu\n",
         "bad.scenario:2:11: expected field 1, field 2 or window, found the word menu"},
        {"type with an integer", "input\n    type 5\n", "bad.scenario:2:10: type takes a text, given an integer"},
        {"type in an event", "on start\n    type \"a\"\n",
         "bad.scenario:2:5: type is scripted input: it belongs in the input block"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageFor(c.text), c.message) << c.row;
    }
}

// The manual's writer: an entry for every ACE with all of Add Item's in a second chapter, which each
// row replaces; the writer refuses a wrong chapter with its place, and writes the entry's heading
// and the index from the DLL, and a picture that the chapter's scenario takes linked from the manual.
std::string manualOf(const std::string& secondChapter) {
    const host::Vocabulary& vocabulary = testHost().vocabulary();
    std::string all = "## All\n@examples ex.scenario\n";
    for (host::AceKind kind : {host::AceKind::Condition, host::AceKind::Action, host::AceKind::Expression}) {
        for (const host::AceEntry& ace : vocabulary.entries(kind)) {
            const std::string name = play::scenarioName(vocabulary, ace);
            if (name == "Add Item") {
                continue;
            }
            std::string marker = name;  // conditions and actions in quotes, one without a title by index
            if (kind != host::AceKind::Expression) {
                marker = ace.menuTitle.empty() ? std::to_string(ace.index) : play::quoted(name);
            }
            all.append("@").append(host::kindName(kind)).append(" ").append(marker);
            all += "\n\n**Errors:** none.\n\n**Example:** `x`\n";
        }
    }
    const play::FileReader read = [](const std::string& path, std::string& failure) -> std::optional<std::string> {
        if (path == "other.scenario") {
            return std::string("on start\n    x\n");
        }
        if (path != "ex.scenario") {
            failure = "cannot read " + path + ": not here";
            return std::nullopt;
        }
        return std::string(
            "on start\n    x\n    \"Add Item\" 10, \"A\", \"M\", \"\", -1, 1, \"\"\ninput\n    screenshot shot.png\n");
    };
    try {
        return play::manualMarkdown(vocabulary, {{"all.md", all}, {"bad.md", secondChapter}}, "manual", read);
    } catch (const play::ManualError& error) {
        return error.what();
    }
}

TEST_F(PlayerTest, TheManualHasAnEntryForEveryAceAndPlaysItsExamples) {
    const std::string entry =
        "@action \"Add Item\"\n\n**Errors:** 2.\n\n**Example:** `\"Add Item\" 10, \"A\", \"M\", \"\", -1, 1, \"\"`\n";
    struct Case {
        const char* row;
        std::string chapter;
        std::string message;  // the start of it
    };
    const Case cases[] = {
        {"an ACE without an entry", "", "these ACEs have no written entry in the manual:\n  action 6 \"Add Item\""},
        {"a marker that names no ACE", "@examples ex.scenario\n@action \"Add Iten\"\n",
         "bad.md:2: there is no action \"Add Iten\"; did you mean \"Add Item\"? (an entry names it by its title in "
         "quotes)"},
        {"an expression by its title", "@examples ex.scenario\n@expression \"Text of Item\"\n",
         "bad.md:2: there is no expression \"Text of Item\" (an entry names it by its keyword, as ItemText$)"},
        {"a second entry", "@examples ex.scenario\n" + entry + "@action \"Delete Item\"\n",
         "bad.md:7: action 11 \"Delete Item\" has an entry already, at all.md:"},
        {"an example the scenario does not play",
         "@examples ex.scenario\n@action \"Add Item\"\n**Errors:** 2.\n**Example:** `\"Add Item\" 11, \"A\", \"M\", "
         "\"\", "
         "-1, 1, \"\"`\n",
         "bad.md:4: the example of action 6 \"Add Item\" is not a line of ex.scenario: \"Add Item\" 11"},
        {"an entry without an example", "@examples ex.scenario\n@action \"Add Item\"\n**Errors:** 2.\n\n## Next\n",
         "bad.md:2: the entry of action 6 \"Add Item\" has no **Example:** line"},
        {"an action without its errors", "@examples ex.scenario\n@action \"Add Item\"\n**Example:** `x`\n",
         "bad.md:2: the entry of action 6 \"Add Item\" has no **Errors:** line"},
        {"an example in a block is none",
         "@examples ex.scenario\n@action \"Add Item\"\n**Errors:** 2.\n```\n# "
         "no heading\n**Example:** `x`\n```\n",
         "bad.md:2: the entry of action 6 \"Add Item\" has no **Example:** line"},
        {"an entry before the chapter's scenario", entry, "bad.md:1: an entry before the chapter's @examples line"},
        {"a scenario that cannot be read", "@examples missing.scenario\n",
         "bad.md:1: cannot read missing.scenario: not here"},
        {"an unknown marker", "@exmaples ex.scenario\n", "bad.md:1: unknown marker @exmaples; the markers are"},
        {"a picture outside the pictures folder", "@examples ex.scenario\n![A menu](shots/shot.png)\n\n*A menu.*\n",
         "bad.md:2: a picture is written ![what it shows](pictures/NAME.png), a PNG file in the chapters' pictures "
         "folder"},
        {"a picture the example does not take", "@examples ex.scenario\n![A menu](pictures/other.png)\n\n*A menu.*\n",
         "bad.md:2: no screenshot line of ex.scenario takes the picture other.png"},
        {"a picture of a part whose scenario does not take it",
         "@examples ex.scenario\n@examples other.scenario\n![A menu](pictures/shot.png)\n\n*A menu.*\n",
         "bad.md:3: no screenshot line of other.scenario takes the picture shot.png"},
        {"a picture without a caption", "@examples ex.scenario\n![A menu](pictures/shot.png)\n\nThe text.\n",
         "bad.md:2: the picture has no caption: a line in italics, *...*, after it"},
        {"a caption of two lines", "@examples ex.scenario\n![A menu](pictures/shot.png)\n*A menu\nshown.*\n",
         "bad.md:2: the picture has no caption: a line in italics, *...*, after it"},
        {"a picture in a chapter without a scenario", "![A menu](pictures/shot.png)\n*A menu.*\n",
         "bad.md:1: the picture shot.png is in a chapter without an @examples line, whose scenario would take it"},
        {"the written entry", "## Items\n@examples ex.scenario\n" + entry,
         "## All\nEvery example of this chapter is a line of [ex.scenario](manual/ex.scenario), which the tests play"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manualOf(c.chapter).substr(0, c.message.size()), c.message) << c.row;
    }
    const std::string manual =
        manualOf("## Items\n![The menu](pictures/shot.png)\n\n*The menu, shown.*\n@examples ex.scenario\n" + entry +
                 "## Index\n@index\n");
    EXPECT_NE(manual.find("## Items\n![The menu](manual/pictures/shot.png)\n\n*The menu, shown.*\n"),
              std::string::npos);
    EXPECT_NE(manual.find("<a id=\"action-6\"></a>\n\n### Add Item\n\naction 6 · `\"Add Item\" integer, text, text, "
                          "text, integer, integer, text`<br>\nmenu Create/Delete Items > Add Item · display `Add New "
                          "Item with ID %0 and Text %1 to %2 (Submenu %3), at %4` · flags 0x0000\n\n| # | kind |"),
              std::string::npos);
    EXPECT_NE(manual.find("| 6 [Add Item](#action-6) | [Items](#items) |\n"), std::string::npos);
    EXPECT_NE(manual.find("| 16 [ItemText$(): Text of Item](#expression-16) | [All](#all) |\n"), std::string::npos);
}

// Each value is printed by a start event and worked out on a live object.
TEST_F(PlayerTest, ValuesAreWorkedOutAsTheHostDoes) {
    struct Case {
        const char* expression;
        host::Value value;
    };
    // Integers are signed 32-bit and wrap: 65536 * 65536 is 2 to the power of 32 and leaves 0.
    // Division cuts toward zero, so -7 / 2 is -3 and the remainder -1 has the sign of the left
    // side. The smallest integer divided by -1 must give itself; done as a plain C++ division, it
    // would be undefined behaviour. Operators of equal rank go from left to right, so "a" + 1 + 2
    // joins to "a12", while 1 + 2 + "a" adds first and gives "3a".
    const Case cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"7 - 2 - 1", 4},
        {"-7 / 2", -3},
        {"-7 % 2", -1},
        {"- -5", 5},
        {"2147483647 + 1", INT32_MIN},
        {"0x80000000 / -1", INT32_MIN},
        {"0x80000000 % -1", 0},
        {"-(0x80000000)", INT32_MIN},
        {"65536 * 65536", 0},
        {"0xFFFFFFFF", -1},
        {"0x00FF8000", 0xFF8000},
        {"\"a\" + 1 + 2", "a12"},
        {"1 + 2 + \"a\"", "3a"},
        {"\"tab\\tand \\\"quote\\\"\"", "tab\tand \"quote\""},
        {"\"menus: \" + TotalStoredMenus()", "menus: 0"},
        {"WMIDClose() - WMIDMinimize()", 0xF060 - 0xF020},
    };
    // The rows with TotalStoredMenus, WMIDClose and WMIDMinimize need a live object to ask. One
    // object serves all rows because none of them changes it; the store stays empty, hence "menus:
    // 0".
    host::HostedObject object(host);
    for (const Case& c : cases) {
        // The parser takes whole scenarios only, so each expression is wrapped in the smallest
        // event that can hold one.
        const Scenario scenario = parse(std::string("on start\n    print ") + c.expression + "\n");
        // The path leads to the first event, its first statement and the single value of that
        // print. A wrong expression in the table would throw in parse, before this line.
        EXPECT_EQ(play::evaluate(scenario.events[0].body[0].values[0], object, scenario.file), c.value) << c.expression;
    }
}

TEST_F(PlayerTest, DivisionByZeroIsAFaultAtTheOperator) {
    host::HostedObject object(host);
    // The operator has the same column in both rows: print fills columns 5 to 9, the number is at
    // 11 and the operator at 13. A new row has to keep its operator there, or bring a column of
    // its own.
    for (const char* expression : {"1 / (2 - 2)", "1 % 0"}) {
        const Scenario scenario = parse(std::string("on start\n    print ") + expression + "\n");
        try {
            play::evaluate(scenario.events[0].body[0].values[0], object, scenario.file);
            // Reached only when no fault was thrown; without this line such a row would pass in
            // silence.
            ADD_FAILURE() << expression << " gave a value";
        } catch (const ScenarioError& error) {
            // The place is that of the operator, not of the divisor or of the start of the
            // expression.
            EXPECT_EQ(error.where().column, 13) << expression;
        }
    }
}

// A failed expectation shows both values and its line, and the play does not count as passed.
TEST_F(PlayerTest, FailedExpectationsAreCountedAndLogged) {
    const Scenario scenario = parse(
        "on start\n"
        "    \"Create Popup Menu\" \"File\"\n"
        "    expect TotalItems(\"File\", \"\") = 1\n"
        "    expect \"Menu Exists\" \"Nope\"\n"
        "    expect TotalStoredMenus() = 1\n"
        "    print 1 / 0\n");
    play::PlayLog log;
    play::PlayOptions options = pointerLeftAlone();
    const play::PlayResult result = play::playScenario(scenario, host, log, options);
    EXPECT_EQ(result.expectationsMet, 1);
    EXPECT_EQ(result.expectationsFailed, 2);
    EXPECT_EQ(result.faults, 1);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(log.text(),
              "on start\n"
              "  \"Create Popup Menu\" \"File\"\n"
              "  expect TotalItems(\"File\", \"\") = 1: FAILED, got 0, wanted 1 (line 3)\n"
              "  expect \"Menu Exists\" \"Nope\": FAILED, the condition is false (line 4)\n"
              "  expect TotalStoredMenus() = 1: ok\n"
              "  FAULT: bad.scenario:6:13: division by zero\n"
              "end: 1 of 3 expectations met, 1 fault\n");
}

// The language has no variables: state lives in the menus, and the events of a trigger are
// checked in their order, each after the earlier ones ran. Written from the fullest state down,
// one error moves the state one step; written the other way, the first event's change lets the
// second run as well.
TEST_F(PlayerTest, EventsAreCheckedInTheirOrderEachAfterTheEarlierRan) {
    const std::string oneToTwo = "on \"On Error\" -1\nand \"Menu Exists\" \"One\"\n    \"Create Popup Menu\" \"Two\"\n";
    const std::string noneToOne =
        "on \"On Error\" -1\nand not \"Menu Exists\" \"One\"\n    \"Create Popup Menu\" \"One\"\n";
    struct Case {
        const char* row;
        std::string events;
        int menus;
    };
    const Case cases[] = {
        {"from the fullest state down", oneToTwo + noneToOne, 1},
        {"from the emptiest state up", noneToOne + oneToTwo, 2},
    };
    for (const Case& c : cases) {
        const Scenario scenario = parse("on start\n    \"Delete Menu\" \"Nope\", 0\n" + c.events +
                                        "on start\n    expect TotalStoredMenus() = " + std::to_string(c.menus) + "\n");
        play::PlayLog log;
        play::PlayOptions options = pointerLeftAlone();
        const play::PlayResult result = play::playScenario(scenario, host, log, options);
        EXPECT_EQ(result.expectationsMet, 1) << c.row << "\n" << log.text();
    }
}

// An and line takes what expect takes: a state condition, negated or not, or a comparison of values.
TEST_F(PlayerTest, AndLinesTestAStateOrCompareValues) {
    struct Case {
        const char* check;
        bool runs;
    };
    const Case cases[] = {
        {"\"Menu Exists\" \"M\"", true},
        {"not \"Menu Exists\" \"M\"", false},
        {"TotalItems(\"M\", \"\") > 3", false},
        {"TotalItems(\"M\", \"\") >= 2", true},
        {"ItemText$(\"M\", \"\", 1, 0) = \"One\"", true},
        {"\"Item \" + TotalItems(\"M\", \"\") <> \"Item 2\"", false},
    };
    for (const Case& c : cases) {
        const Scenario scenario = parse(
            "on start\n    \"Create Popup Menu\" \"M\"\n    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
            "    \"Add Item\" 2, \"Two\", \"M\", \"\", -1, 1, \"\"\n    \"Delete Menu\" \"Nope\", 0\n"
            "on \"On Error\" -1\nand " +
            std::string(c.check) + "\n    expect 1 = 1\n");
        play::PlayLog log;
        play::PlayOptions options = pointerLeftAlone();
        const play::PlayResult result = play::playScenario(scenario, host, log, options);
        EXPECT_EQ(result.expectationsMet, c.runs ? 1 : 0) << c.check << "\n" << log.text();
        EXPECT_EQ(result.faults, 0) << c.check << "\n" << log.text();
    }
}

TEST_F(PlayerTest, ComparisonsOfExpectations) {
    struct Case {
        const char* comparison;
        bool holds;
    };
    // Order is signed, so 0xFFFFFFFF is -1 and less than 0. For texts, = is exact to the last
    // blank, while ~= ignores blanks, tabs and line ends at the end only: "a \t" matches "a", but
    // " a" does not.
    const Case cases[] = {
        {"1 <> 2", true},
        {"2 <> 2", false},
        {"1 < 2", true},
        {"2 < 2", false},
        {"2 <= 2", true},
        {"3 >= 4", false},
        {"-1 > -2", true},
        {"0xFFFFFFFF < 0", true},
        {"\"a\" <> \"b\"", true},
        {"\"a\" = \"a \"", false},
        {"\"File not found.\\r\\n\" ~= \"File not found.\"", true},
        {"\"a \\t\" ~= \"a\"", true},
        {"\" a\" ~= \"a\"", false},
        {"\"a\" ~= \"b\"", false},
    };
    host::HostedObject object(host);
    for (const Case& c : cases) {
        const Scenario scenario = parse(std::string("on start\n    expect ") + c.comparison + "\n");
        // An expect with a comparison keeps its left side in values[0] and its right side in
        // values[1], with the operator beside them.
        const play::Statement& expect = scenario.events[0].body[0];
        const host::Value left = play::evaluate(expect.values[0], object, scenario.file);
        const host::Value right = play::evaluate(expect.values[1], object, scenario.file);
        // The comparison is called directly and not through a play, so a row that must not hold
        // can be checked without a failed expectation.
        EXPECT_EQ(play::compare(expect.comparison, left, right), c.holds) << c.comparison;
    }
}

// Scenario files are UTF-8 and the DLL takes texts in the ANSI code page (1252 here); the log is
// UTF-8 again and escapes control characters, so that each entry stays one line.
TEST_F(PlayerTest, TextsReachTheDllInTheAnsiCodePageAndTheLogInUtf8) {
    const Scenario scenario = parse(
        "\xEF\xBB\xBFon start\n"
        "    \"Create Popup Menu\" \"Men\xC3\xBC\"\n"
        "    \"Add Item\" 1, \"Gr\xC3\xBC\xC3\x9F\x65\", \"Men\xC3\xBC\", \"\", -1, 1, \"\"\n"
        "    print ItemText$(\"Men\xC3\xBC\", \"\", 1, 0)\n"
        "    expect ItemText$(\"Men\xC3\xBC\", \"\", 1, 0) = \"Gr\xC3\xBC\xC3\x9F\x65\"\n"
        "    print \"one\\r\\ntwo\\x01\"\n"
        "    \"Delete Menu\" \"Men\xC3\xBC\", 0\n");
    play::PlayLog log;
    play::PlayOptions options = pointerLeftAlone();
    EXPECT_TRUE(play::playScenario(scenario, host, log, options).ok());
    ASSERT_EQ(spy.calls("InsertMenuA").size(), 1u);
    EXPECT_EQ(spy.calls("InsertMenuA")[0].text, "Gr\xFC\xDF\x65");
    EXPECT_EQ(log.text(),
              "on start\n"
              "  \"Create Popup Menu\" \"Men\xC3\xBC\"\n"
              "  \"Add Item\" 1, \"Gr\xC3\xBC\xC3\x9F\x65\", \"Men\xC3\xBC\", \"\", -1, 1, \"\"\n"
              "  print Gr\xC3\xBC\xC3\x9F\x65\n"
              "  expect ItemText$(\"Men\xC3\xBC\", \"\", 1, 0) = \"Gr\xC3\xBC\xC3\x9F\x65\": ok\n"
              "  print one\\r\\ntwo\\x01\n"
              "  \"Delete Menu\" \"Men\xC3\xBC\", 0\n"
              "end: 1 of 1 expectations met\n");
}

// The time limit is watched from another thread: a Windows call that does not return (the spy
// holds it) is named with the line that made it, and the play goes on once the call returns.
TEST_F(PlayerTest, TheTimeLimitNamesTheLineOfACallThatBlocks) {
    const Scenario scenario = parse(
        "on start\n"
        "    \"Create Popup Menu\" \"M\"\n"
        "    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
        "    \"Set Check\" 1, 0, 1, \"M\", \"\"\n"
        "    print \"after\"\n");
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    spy.blockCall("SetMenuItemInfoA", 1, release);
    play::PlayLog log;
    play::PlayOptions options = pointerLeftAlone();
    options.timeLimitMs = 500;
    options.atTimeLimit = [release] { SetEvent(release); };  // instead of ending the process
    const play::PlayResult result = play::playScenario(scenario, host, log, options);
    CloseHandle(release);
    EXPECT_EQ(result.faults, 1);
    EXPECT_EQ(log.text(),
              "on start\n"
              "  \"Create Popup Menu\" \"M\"\n"
              "  \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
              "  \"Set Check\" 1, 0, 1, \"M\", \"\"\n"
              "FAULT: the time limit of 0.5s ran out while bad.scenario:4:5 was running: \"Set Check\" 1, 0, 1, \"M\", "
              "\"\" (inside on start)\n"
              "  print after\n"
              "end: 1 fault\n");
}

// A box open beside the main window at the time limit (Wine's "About Wine", chosen from the window
// menu, waits until it is closed) is named with the line.
TEST_F(PlayerTest, TheTimeLimitNamesAnOpenBox) {
    const Scenario scenario = parse(
        "on start\n"
        "    \"Create Popup Menu\" \"M\"\n"
        "    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
        "    \"Set Check\" 1, 0, 1, \"M\", \"\"\n");
    HWND box = CreateWindowExA(0, "#32770", "About Wine", WS_POPUP | WS_VISIBLE, 900, 700, 50, 50, host.window(),
                               nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    spy.blockCall("SetMenuItemInfoA", 1, release);
    play::PlayLog log;
    play::PlayOptions options = pointerLeftAlone();
    options.timeLimitMs = 500;
    options.atTimeLimit = [release] { SetEvent(release); };
    play::playScenario(scenario, host, log, options);
    CloseHandle(release);
    DestroyWindow(box);
    EXPECT_NE(log.text().find("FAULT: the time limit of 0.5s ran out while bad.scenario:4:5 was running: \"Set "
                              "Check\" 1, 0, 1, \"M\", \"\" (inside on start); the window \"About Wine\" was open, "
                              "which waits until it is closed\n"),
              std::string::npos)
        << log.text();
}

// A wait until ends as soon as its check holds (the submenu is open: its item has a place on the
// screen), or after its time with a fault; a pointer step aimed by an expression that failed says so.
TEST_F(PlayerTest, WaitsEndWhenTheirCheckHoldsAndMissedAimsAreWarned) {
    // Displaying the popup keeps the start event busy until the menu closes, and meanwhile the
    // input block works the open menu. DOWN and RIGHT open the submenu, whose item has the
    // position -1 until it is on the screen. The two ESCAPE steps close first the submenu and then
    // the popup, so that no menu is left open at the end.
    const Scenario scenario = parse(
        "on start\n"
        "    \"Create Popup Menu\" \"M\"\n"
        "    \"Add Submenu\" 1, \"Sub\", \"&Sub\", \"M\", \"\", -1, 1\n"
        "    \"Add Item\" 11, \"Inner\", \"M\", \"Sub\", -1, 1, \"\"\n"
        "    \"Display Popup Menu\" \"M\", 200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
        "input\n"
        "    key DOWN\n"
        "    key RIGHT\n"
        "    wait until ItemRectLeft(\"M\", \"Sub\", 0) <> -1 within 3s\n"
        "    expect ItemRectLeft(\"M\", \"Sub\", 0) > 0\n"
        "    wait until TotalStoredMenus() = 5 within 200ms\n"
        "    move ItemRectLeft(\"M\", \"\", 5) + 1, 5\n"
        "    move ItemRectLeft(\"m\", \"\", 0) + 1, 5\n"
        "    move ItemRectLeft(\"M\", \"sub\", 0) + 1, 5\n"
        "    move 1, ItemRectTop(\"Elsewhere\", \"\", 0)\n"
        "    key ESCAPE\n"
        "    key ESCAPE\n");
    play::PlayLog log;
    // The default options are used here, unlike in the tests that leave the pointer alone: this
    // script moves it anyway.
    const play::PlayResult result = play::playScenario(scenario, host, log, {});
    EXPECT_EQ(result.expectationsMet, 1);
    EXPECT_EQ(result.faults, 1);
    const std::string text = log.text();
    // Each piece is looked for on its own. The hints differ by cause: a menu or submenu name that
    // differs only in case gets a suggestion, an unknown name without a near match gets none, and
    // where the names are right the message turns to the item or the screen.
    for (const char* line : {
             "    key RIGHT\n    wait until ItemRectLeft(\"M\", \"Sub\", 0) <> -1 within 3s\n"
             "    expect ItemRectLeft(\"M\", \"Sub\", 0) > 0: ok\n",
             "    wait until TotalStoredMenus() = 5 within 200ms\n    FAULT: bad.scenario:11:5: wait until "
             "TotalStoredMenus() = 5 within 200ms: not so within 0.2s\n",
             "    move ItemRectLeft(\"M\", \"\", 5) + 1, 5\n    warning: ItemRectLeft(\"M\", \"\", 5) gave -1, its "
             "failure value, so the pointer may miss what it aims at: with its menu stored, a -1 usually means an "
             "item that is not there or a menu that is not on the screen\n",
             "    warning: ItemRectLeft(\"m\", \"\", 0) gave -1, its failure value, so the pointer may miss what it "
             "aims at: no stored menu is named \"m\"; did you mean \"M\"? Names are case-sensitive.\n",
             "    warning: ItemRectLeft(\"M\", \"sub\", 0) gave -1, its failure value, so the pointer may miss what "
             "it aims at: menu \"M\" has no submenu named \"sub\"; did you mean \"Sub\"? Names are "
             "case-sensitive.\n",
             "    warning: ItemRectTop(\"Elsewhere\", \"\", 0) gave -1, its failure value, so the pointer may miss "
             "what it aims at: no stored menu is named \"Elsewhere\"\n",
         }) {
        // The log is added to the message because a missing piece alone would not show what was
        // written in its place.
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    }
}

// A mnemonic on a letter outside A-Z is typed as the character the item's & marks, in either case.
TEST_F(PlayerTest, AMnemonicOutsideAToZChoosesItsItem) {
    for (const char* key : {"\xC3\x96", "\xC3\xB6"}) {
        const Scenario scenario =
            parse(std::string("on start\n"
                              "    \"Create Popup Menu\" \"M\"\n"
                              "    \"Add Item\" 7, \"&Other\", \"M\", \"\", -1, 1, \"\"\n"
                              "    \"Add Item\" 8, \"&\xC3\x96"
                              "ffnen\", \"M\", \"\", -1, 1, \"\"\n"
                              "    \"Display Popup Menu\" \"M\", 200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
                              "on \"On Popup Item Selected\" -1, \"M\"\n"
                              "    expect LastPopupItem() = 8\n"
                              "input\n"
                              "    key ") +
                  key + "\n");
        play::PlayLog log;
        const play::PlayResult result = play::playScenario(scenario, host, log, {});
        EXPECT_EQ(result.expectationsMet, 1) << key << "\n" << log.text();
        EXPECT_TRUE(result.ok()) << log.text();
    }
}

// A scenario that names a text field has the host's two from its start: typed text reaches the
// focused one, and its text and the clipboard's are read back. The fields go with the play.
TEST_F(PlayerTest, TextIsTypedIntoTheFocusedTextFieldAndReadBack) {
    const Scenario scenario = parse(
        "input\n"
        "    focus field 2\n"
        "    type \"K\xC3\xA4se \" + 7\n"
        "    wait 100ms\n"
        "    expect field 2 = \"K\xC3\xA4se 7\"\n"
        "    expect field 1 = \"\"\n"
        "    expect clipboard = \"\"\n");
    ASSERT_TRUE(scenario.usesTextFields);
    if (OpenClipboard(host.window())) {
        EmptyClipboard();
        CloseClipboard();
    }
    play::PlayLog log;
    const play::PlayResult result = play::playScenario(scenario, host, log, {});
    EXPECT_EQ(result.expectationsMet, 3) << log.text();
    EXPECT_TRUE(result.ok()) << log.text();
    EXPECT_EQ(GetWindow(host.window(), GW_CHILD), nullptr) << "the fields went with the play";
    EXPECT_FALSE(parse("input\n    type \"x\"\n").usesTextFields);
}

#if TARNWICK_EXTRAS
// Every shortcut the DLL reads is played as a user types it: an Alt chord too, which a posted key
// would leave without Alt held (and ALT+F4 would close the window), and the keys of editing,
// punctuation and F13 to F24.
TEST_F(PlayerTest, EveryShortcutTheDllReadsIsPlayed) {
    struct Row {
        const char* accelerator;
        const char* key;
    };
    const Row rows[] = {
        {"Alt+X", "ALT+X"},   {"Alt+F5", "ALT+F5"},
        {"Alt+F4", "ALT+F4"}, {"Alt+Shift+F4", "SHIFT+ALT+F4"},
        {"Del", "DEL"},       {"Ins", "INS"},
        {"PgUp", "PGUP"},     {"PgDn", "PGDN"},
        {"Ctrl+,", "CTRL+,"}, {"Ctrl+Backspace", "CTRL+BACK"},
        {"Ctrl++", "CTRL++"}, {"Alt+-", "ALT+-"},
        {"F13", "F13"},       {"Shift+F24", "SHIFT+F24"},
    };
    std::string text = "on start\n    \"Create Popup Menu\" \"M\"\n";
    std::string input = "input\n";
    std::string chosen;
    for (size_t k = 0; k < std::size(rows); ++k) {
        const std::string id = std::to_string(10 + k);
        text += "    \"Add Item\" " + id + ", \"Item\", \"M\", \"\", -1, 1, \"" + rows[k].accelerator + "\"\n";
        input += std::string("    key ") + rows[k].key + "\n";
        chosen += "print chose " + id + "\n";
    }
    text +=
        "    \"Enable Shortcuts\" \"M\", 1\n"
        "on \"On Popup Item Selected\" -1, \"M\"\n"
        "    print \"chose \" + LastPopupItem()\n" +
        input + "    wait 200ms\n";
    const Scenario scenario = parse(text);
    SetForegroundWindow(host.window());
    SetFocus(host.window());
    play::PlayLog log;
    const play::PlayResult result = play::playScenario(scenario, host, log, pointerLeftAlone());
    EXPECT_TRUE(result.ok()) << log.text();
    std::string printed;
    std::istringstream lines(log.text());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("print chose") != std::string::npos) {
            printed += line.substr(line.find("print chose")) + "\n";
        }
    }
    EXPECT_EQ(printed, chosen) << log.text();
}
#endif

// Wine never sends WM_MENURBUTTONUP, so under Wine the player sends it for a right click that left
// the popup open; on Windows, which sends it itself, the player leaves it out.
TEST_F(PlayerTest, TheRightClickStandInRunsUnderWineAlone) {
    const Scenario scenario = parse(
        "on start\n"
        "    \"Create Popup Menu\" \"M\"\n"
        "    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
        "    \"Add Item\" 2, \"Two\", \"M\", \"\", -1, 1, \"\"\n"
        "    \"Display Popup Menu\" \"M\", 900, 700, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
        "on \"On Item Right-Clicked\" -1, \"M\"\n"
        "    print \"right-clicked \" + LastPopupRightClick()\n"
        "input\n"
        "    rclick ItemRectLeft(\"M\", \"\", 1) + 5, ItemRectTop(\"M\", \"\", 1) + 5\n"
        "    key ESCAPE\n"
        "    move 5, 5\n");
    ASSERT_TRUE(host::runsUnderWine());
    for (const bool asOnWindows : {false, true}) {
        SCOPED_TRACE(asOnWindows ? "as on Windows" : "under Wine");
        std::optional<host::AsOnWindows> windows;
        if (asOnWindows) {
            windows.emplace();
        }
        EXPECT_EQ(host::runsUnderWine(), !asOnWindows);
        play::PlayLog log;
        const play::PlayResult result = play::playScenario(scenario, host, log, {});
        EXPECT_TRUE(result.ok()) << log.text();
        EXPECT_EQ(log.text().find("print right-clicked 2\n") != std::string::npos, !asOnWindows) << log.text();
    }
    EXPECT_TRUE(host::runsUnderWine());
}

// Logs are compared line by line; the texts of reported errors are the system's wording, their
// codes are not.
TEST(PlayerLogs, ComparedLineByLineExceptErrorTexts) {
    struct Case {
        const char* row;
        const char* produced;
        const char* expected;
        const char* difference;
    };
    const Case cases[] = {
        {"the same", "on start\n  print 1\nend\n", "on start\n  print 1\nend\n", ""},
        {"another error text", "    error 2 \"File not found.\"\n",
         "    error 2 \"The system cannot find the file.\"\n", ""},
        {"another error code", "    error 2 \"File not found.\"\n", "    error 3 \"File not found.\"\n",
         "--- x.log\n+++ the output now\n@@ -1,1 +1,1 @@\n-    error 3 \"File not found.\"\n+    error 2 \"File not "
         "found.\"\n"},
        {"a line more", "end\nend\n", "end\n", "--- x.log\n+++ the output now\n@@ -1,1 +1,2 @@\n end\n+end\n"},
        {"a printed error is text", "print error 2 \"a\"\n", "print error 2 \"b\"\n",
         "--- x.log\n+++ the output now\n@@ -1,1 +1,1 @@\n-print error 2 \"b\"\n+print error 2 \"a\"\n"},
        {"line ends of Windows", "end\n", "end\r\n", ""},
        {"three lines of context, and two hunks", "1\n2\n3\n4\nX\n6\n7\n8\n9\n10\n11\n12\nY\n",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n",
         "--- x.log\n+++ the output now\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+X\n 6\n 7\n 8\n@@ -10,4 +10,4 @@\n 10\n "
         "11\n "
         "12\n-13\n+Y\n"},
        {"nothing produced", "", "end\n", "--- x.log\n+++ the output now\n@@ -1,1 +0,0 @@\n-end\n"},
    };
    for (const Case& c : cases) {
        // The third argument is only the name shown in the --- line; no file is read for it here.
        EXPECT_EQ(play::compareWithExpected(c.produced, c.expected, "x.log"), c.difference) << c.row;
    }
}

// A crash names the exception, when it is a common one, and the line that was running.
TEST(PlayerCrashes, NameTheExceptionAndTheLineRunning) {
    struct Case {
        const char* row;
        DWORD code;
        std::string running;
        const char* message;
    };
    const Case cases[] = {
        {"a stack overflow in a play", 0xC00000FD, "while x.scenario:3:5 was running: print 1",
         "tarnwick-play: crashed with a stack overflow (exception 0xC00000FD at 0x00401000) while x.scenario:3:5 was "
         "running: print 1\n"},
        {"an access violation outside a play", 0xC0000005, "",
         "tarnwick-play: crashed with an access violation (exception 0xC0000005 at 0x00401000)\n"},
        {"an integer division by zero", 0xC0000094, "",
         "tarnwick-play: crashed with an integer division by zero (exception 0xC0000094 at 0x00401000)\n"},
        {"a code without a name", 0xE0001234, "", "tarnwick-play: crashed with exception 0xE0001234 at 0x00401000\n"},
        {"an assertion in Wine", 0x80000101, "",
         "tarnwick-play: crashed with an assertion that failed inside Wine (exception 0x80000101 at 0x00401000)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play::crashMessage(c.code, reinterpret_cast<const void*>(0x00401000), c.running), c.message) << c.row;
    }
    EXPECT_EQ(play::abortMessage("while x.scenario:3:5 was running: print 1"),
              "tarnwick-play: crashed with an abort (abort() was called) while x.scenario:3:5 was running: print 1\n");
}

// tarnwick-play as a user runs it, in a folder of its own: the exit status, the messages with their
// places, and never a crash or a hang. Each row writes its files, runs the program and waits for
// it (a run that does not end is ended and fails its row).
class PlayerProgram : public ::testing::Test {
  protected:
    // What one run of the program leaves behind. The status stays 0 and the texts stay empty when
    // the program could not be started, but then run has already recorded a failure.
    struct Run {
        DWORD status = 0;
        std::string out;
        std::string err;
    };

    struct File {
        // This may contain a folder, as in sub/x.scenario; write makes the folder as needed.
        std::string name;
        std::string content;
    };

    static std::string programFolder() {
        char path[MAX_PATH] = {};
        // With nullptr this gives the path of the running test program. The player is expected in
        // the same folder, so the tests do not depend on the folder they are started from.
        GetModuleFileNameA(nullptr, path, sizeof path);
        return std::filesystem::path(path).parent_path().string();
    }

    void SetUp() override {
        // The first window of a Wine session starts its desktop process, which would inherit the
        // standard handles of the program that made the window: this program makes it.
        testHost();
        // The folder is emptied before each test and not after it, so the files of a failed test
        // can still be looked at.
        folder_ = std::filesystem::path(programFolder()) / "player_runs";
        std::error_code ignored;  // a file something still holds open stays
        // With an error_code, remove_all reports a failure there and does not throw. An old file
        // that stays is overwritten when a test writes or captures to the same name.
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::create_directories(folder_);
    }

    void write(const File& file) const {
        const std::filesystem::path path = folder_ / file.name;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps each byte as the row gives it, with no line feed turned into a pair.
        // The stream is a temporary object that is closed at the end of the statement, so the file
        // is complete before the program is started.
        std::ofstream(path, std::ios::binary) << file.content;
    }

    static std::string contentOf(const std::filesystem::path& file) {
        // Binary again, so that line ends and UTF-8 bytes are compared as they were written. A
        // file that cannot be opened reads as an empty text.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Called while the program runs, with its process and the file its standard output goes to.
    using WhileRunning = std::function<void(HANDLE process, const std::filesystem::path& out)>;

    // Standard output and error go to files, which a program that is ended cannot leave half read.
    Run run(const std::string& args, const WhileRunning& whileRunning = {}) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        ++runs_;
        const std::filesystem::path outFile = folder_ / ("run" + std::to_string(runs_) + ".out");
        const std::filesystem::path errFile = folder_ / ("run" + std::to_string(runs_) + ".err");
        HANDLE out = CreateFileA(outFile.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        HANDLE err = CreateFileA(errFile.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "cannot make the files for standard output and error (error " << GetLastError() << ")";
        }
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out;
        startup.hStdError = err;
        const std::filesystem::path program = std::filesystem::path(programFolder()) / "tarnwick-play.exe";
        std::string command = std::string("\"").append(program.string()).append("\" ").append(args);
        PROCESS_INFORMATION process{};
        Run result;
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder_.string().c_str(),
                           &startup, &process)) {
            if (whileRunning) {
                whileRunning(process.hProcess, outFile);
            }
            if (WaitForSingleObject(process.hProcess, kLongestRunMs) == WAIT_TIMEOUT) {
                ADD_FAILURE() << "tarnwick-play " << args << " did not end";
                TerminateProcess(process.hProcess, 99);
                WaitForSingleObject(process.hProcess, INFINITE);
            }
            GetExitCodeProcess(process.hProcess, &result.status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        } else {
            ADD_FAILURE() << "cannot start tarnwick-play (error " << GetLastError() << ")";
        }
        CloseHandle(out);
        CloseHandle(err);
        result.out = contentOf(outFile);
        result.err = contentOf(errFile);
        return result;
    }

    // One minute, far above the one-second limits that the rows give to the player, so the
    // player's own limit has to act first.
    static constexpr DWORD kLongestRunMs = 60000;
    std::filesystem::path folder_;
    int runs_ = 0;
};

// The text between stands before each part but the first: repeated("1", 3, " + ") gives "1 + 1 +
// 1". With times at 0 the result is empty.
std::string repeated(const std::string& part, int times, const std::string& between = "") {
    std::string text;
    for (int k = 0; k < times; ++k) {
        text += (k ? between : "") + part;
    }
    return text;
}

// The shortest scenario that passes; its log is on start, print 1 and end. Rows that are about the
// command line use it so that nothing else can fail.
const std::string kPrintOne = "on start\n    print 1\n";
const std::string kLeftOpen =
    "on start\n"
    "    \"Create Popup Menu\" \"M\"\n"
    "    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
    "\n"
    "input\n"
    "    \"Display Popup Menu\" \"M\", 200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0\n";
// Wine's CheckMenuRadioItem tries every identifier up to the last, and to -1 it would never
// return: the DLL passes only the range that names items, so the play ends.
const std::string kRadioCheckToMinusOne =
    "on start\n"
    "    \"Create Popup Menu\" \"M\"\n"
    "    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
    "    \"Set Radio Check\" 1, 1, -1, 0, \"M\", \"\"\n";
// Wine's TrackPopupMenuEx on an empty menu during another display leaves that display stuck.
const std::string kStuckDisplay =
    "on start\n"
    "    \"Create Popup Menu\" \"M\"\n"
    "    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
    "    \"Create Popup Menu\" \"Empty\"\n"
    "    \"Display Popup Menu\" \"M\", 200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
    "\n"
    "on \"On Item Rollover\" -1, \"M\"\n"
    "    \"Display Popup Menu\" \"Empty\", 300, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
    "\n"
    "input\n"
    "    key DOWN\n";

TEST_F(PlayerProgram, WrongInputAndHangsEndWithAStatusAndAMessage) {
    // Tarnwick with extras tells that the player closed the menu (not the application: a dismissal).
#if TARNWICK_EXTRAS
    constexpr const char* kClosedByThePlayer = "  triggered \"On Menu Closed\", no event ran\n";
#else
    constexpr const char* kClosedByThePlayer = "";
#endif
    struct Case {
        const char* row;
        std::vector<File> files;
        std::string args;
        DWORD status;
        std::string err;  // a part of standard error, empty for none at all
        std::string out;  // a part of standard output
    };
    const Case cases[] = {
        {"help", {}, "--help", 0, "", "usage: tarnwick-play SCENARIO"},
        {"no scenario", {}, "", 2, "tarnwick-play: no scenario given\n\nusage: tarnwick-play", ""},
        {"an unknown option", {}, "--fast x.scenario", 2, "tarnwick-play: unknown option --fast\n\nusage:", ""},
        {"a time limit of 0",
         {},
         "x.scenario --time-limit 0",
         2,
         "tarnwick-play: --time-limit takes a whole number of seconds from 1 to 86400, not 0",
         ""},
        {"an option without its value", {}, "x.scenario --out", 2, "tarnwick-play: --out needs a value", ""},
        {"two scenarios",
         {},
         "a.scenario b.scenario",
         2,
         "tarnwick-play: one scenario at a time: a.scenario and b.scenario given",
         ""},
        {"--record with --compare",
         {},
         "x.scenario --record x.log --compare x.log",
         2,
         "tarnwick-play: --record writes the log that --compare compares with: give one of them",
         ""},
        {"--check with --record",
         {},
         "--check x.scenario --record x.log",
         2,
         "tarnwick-play: --check only reads the scenario: it takes no --out, --compare, --record, --reference or "
         "--manual",
         ""},
        {"an --out folder that cannot be made, named as given",
         {{"x.scenario", kPrintOne}},
         "x.scenario --out missing/shots",
         2,
         "tarnwick-play: cannot make missing/shots: ",
         ""},
        {"a missing scenario",
         {},
         "missing.scenario",
         2,
         "tarnwick-play: cannot read missing.scenario: File not found.",
         ""},
        {"a missing log to compare with",
         {{"x.scenario", kPrintOne}},
         "x.scenario --compare none.log",
         2,
         "tarnwick-play: there is no none.log to compare with: make it with --record none.log\n",
         ""},
        {"a folder given as a scenario",
         {{"dir.scenario/x.scenario", kPrintOne}},
         "dir.scenario",
         2,
         "tarnwick-play: cannot read dir.scenario: it is a folder, not a file\n",
         ""},
        {"tabs between words",
         {{"tabs.scenario", "on start\n\texpect\t1 =\t1\n\tprint\t\"a\tb\"\n"}},
         "tabs.scenario",
         0,
         "",
         "on start\n  expect 1 = 1: ok\n  print a\\tb\nend: 1 of 1 expectations met\n"},
        {"a log that differs",
         {{"x.scenario", kPrintOne}, {"x.log", "on start\n  print 2\nend\n"}},
         "x.scenario --compare x.log",
         1,
         "--- x.log\n+++ the output now\n@@ -1,3 +1,3 @@\n on start\n-  print 2\n+  print 1\n end\n",
         "on start\n  print 1\nend\n"},
        {"a fault names the file alone, from any folder",
         {{"sub/div.scenario", "on start\n    print 1 / 0\n"}},
         "sub/div.scenario",
         1,
         "tarnwick-play: div.scenario:2:13: division by zero",
         "  FAULT: div.scenario:2:13: division by zero\n"},
        {"an expectation that fails",
         {{"x.scenario", "on start\n    expect 1 > 2\n"}},
         "x.scenario",
         1,
         "x.scenario:2:5: expect failed: got 1, wanted > 2",
         "expect 1 > 2: FAILED, got 1, wanted > 2 (line 2)"},
        {"2,000 parentheses",
         {{"deep.scenario", "on start\n    print " + repeated("(", 2000) + "1" + repeated(")", 2000)}},
         "deep.scenario",
         2,
         "deep.scenario:2:61: more than 50 levels of parentheses, calls and signs in one line",
         ""},
        {"2,000 parentheses, only read",
         {{"deep.scenario", "on start\n    print " + repeated("(", 2000) + "1" + repeated(")", 2000)}},
         "--check deep.scenario",
         2,
         "deep.scenario:2:61: more than 50 levels",
         ""},
        {"2,000 signs",
         {{"signs.scenario", "on start\n    print " + repeated("-", 2000, " ") + "1"}},
         "--check signs.scenario",
         2,
         "signs.scenario:2:111: more than 50 levels",
         ""},
        {"2,000 calls",
         {{"calls.scenario", "on start\n    print " + repeated("StoredMenuAt$(", 2000) + "0" + repeated(")", 2000)}},
         "--check calls.scenario",
         2,
         "calls.scenario:2:711: more than 50 levels",
         ""},
        {"a sum of 150,000 terms",
         {{"long.scenario", "on start\n    print " + repeated("1", 150000, " + ")}},
         "--check long.scenario",
         2,
         "long.scenario:2:4011: more than 1000 values (numbers, texts and expressions of the object) in one line",
         ""},
        {"a NUL byte in a text",
         {{"zero.scenario", std::string("on start\n    print \"a\0b\"\n", 25)}},
         "--check zero.scenario",
         2,
         "zero.scenario:2:13: a text cannot hold a NUL byte: the DLL's texts end at the first one",
         ""},
        {"a NUL byte outside a text",
         {{"zero.scenario", std::string("on start\n    print 1\0\n", 22)}},
         "--check zero.scenario",
         2,
         "zero.scenario:2:12: unexpected NUL byte",
         ""},
        {"a byte order mark and UTF-8",
         {{"bom.scenario", "\xEF\xBB\xBFon start\n    print \"Men\xC3\xBC\"\n"}},
         "bom.scenario",
         0,
         "",
         "on start\n  print Men\xC3\xBC\nend\n"},
        {"a popup left open by an input step",
         {{"open.scenario", kLeftOpen}},
         "open.scenario",
         1,
         "tarnwick-play: a menu was still open after the input had ended",
         "  FAULT: a menu was still open after the input had ended: the player closed it while open.scenario:6:5 was "
         "running: \"Display Popup Menu\" \"M\", 200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0\n" +
             std::string(kClosedByThePlayer) + "end: 1 fault\n"},
        {"a radio range to -1, which Windows alone would never end",
         {{"radio.scenario", kRadioCheckToMinusOne}},
         "radio.scenario --time-limit 1",
         0,
         "",
         "  \"Set Radio Check\" 1, 1, -1, 0, \"M\", \"\"\nend\n"},
        {"a display that never ends",
         {{"stuck.scenario", kStuckDisplay}},
         "stuck.scenario --time-limit 1",
         1,
         "tarnwick-play: the time limit of 1s ran out",
         "FAULT: the time limit of 1s ran out while stuck.scenario:5:5 was running: \"Display Popup Menu\" \"M\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        for (const File& file : c.files) {
            write(file);
        }
        const Run run = this->run(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.find("tarnwick-play: crashed"), std::string::npos) << run.err;
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    }
}

// A crash that is no exception of the program's own code, an abort or an assertion that fails
// inside Wine (which unwinds Wine's own frames and ends the process with status 41 before any
// exception filter runs), is reported as a crash with the line that was running. The test makes
// the program crash from a thread it starts in it while a popup is shown.
TEST_F(PlayerProgram, AnAbortOrAWineAssertionIsReportedAsACrash) {
    const std::string shown =
        "on start\n"
        "    \"Create Popup Menu\" \"M\"\n"
        "    \"Add Item\" 1, \"One\", \"M\", \"\", -1, 1, \"\"\n"
        "    \"Display Popup Menu\" \"M\", 200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
        "\n"
        "input\n"
        "    wait 30s\n"
        "    key ESCAPE\n";
    struct Case {
        const char* row;
        const char* module;
        const char* function;  // called in the program with the argument
        uintptr_t argument;
        std::string crash;
    };
    const Case cases[] = {
        {"the C runtime's abort", "msvcrt.dll", "abort", 0, "crashed with an abort (abort() was called)"},
        {"Wine's assertion", "ntdll.dll", "RtlRaiseStatus", 0x80000101,
         "crashed with an assertion that failed inside Wine (exception 0x80000101 at "},
    };
    write({"shown.scenario", shown});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Those system libraries lie at the same place in every process of the session.
        const auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(c.module), c.function)));
        ASSERT_NE(start, nullptr);
        const Run run = this->run("shown.scenario", [&](HANDLE process, const std::filesystem::path& out) {
            for (int tick = 0; tick < 200 && contentOf(out).find("\"Display Popup Menu\"") == std::string::npos;
                 ++tick) {
                Sleep(50);
            }
            Sleep(200);  // inside the display
            HANDLE thread =
                CreateRemoteThread(process, nullptr, 0, start, reinterpret_cast<void*>(c.argument), 0, nullptr);
            EXPECT_NE(thread, nullptr) << "error " << GetLastError();
            if (thread) {
                CloseHandle(thread);
            }
        });
        EXPECT_EQ(run.status, 3u) << run.err;
        EXPECT_EQ(run.err.rfind("tarnwick-play: " + c.crash, 0), 0u) << run.err;
        EXPECT_NE(
            run.err.find(" while shown.scenario:4:5 was running: \"Display Popup Menu\" \"M\", 200, 150, 0, 0, 0, "
                         "0, 0, 0, 0, 0, 0 (inside on start)\n"),
            std::string::npos)
            << run.err;
    }
}

// --record writes exactly what --compare compares with, named from the folder the player was
// started in; a play that does not pass leaves the log it would replace alone.
TEST_F(PlayerProgram, ARecordedLogComparesEqual) {
    // The scenario passes and still logs the harder cases: a reported error with the system's
    // text, a printed tab that has to be escaped, an expectation, and an event run by a trigger.
    write({"sub/x.scenario",
           "on start\n    \"Delete Menu\" \"Nope\", 0\n    print \"a\\tb\"\n    expect TotalStoredMenus() = 0\n"
           "on \"On Error\" -1\n    print LastError$()\n"});
    const Run recorded = this->run("sub/x.scenario --record sub/x.log");
    EXPECT_EQ(recorded.status, 0u) << recorded.err;
    EXPECT_EQ(recorded.err, "");
    // The log file and standard output are the same, byte for byte, so what a user sees is what a
    // later run is compared with.
    EXPECT_EQ(contentOf(folder_ / "sub" / "x.log"), recorded.out);
    // The scenario is played a second time in a new process, so this also shows that two plays
    // give the same log.
    const Run compared = this->run("sub/x.scenario --compare sub/x.log");
    EXPECT_EQ(compared.status, 0u) << compared.err;
    EXPECT_EQ(compared.err, "");

    // The scenario is replaced under the same name by one that must fail: a new object stores 0
    // menus, not 1.
    write({"sub/x.scenario", "on start\n    expect TotalStoredMenus() = 1\n"});
    const Run failing = this->run("sub/x.scenario --record sub/x.log");
    EXPECT_EQ(failing.status, 1u);
    EXPECT_NE(failing.err.find("tarnwick-play: sub/x.log is not written: the play did not pass\n"), std::string::npos)
        << failing.err;
    // The old log is still the one from the first run. If the failed play had replaced it, a later
    // comparison would accept the wrong output.
    EXPECT_EQ(contentOf(folder_ / "sub" / "x.log"), recorded.out);
}

// A relative --out is taken from the folder the player was started in, not from the scenario's.
TEST_F(PlayerProgram, ScreenshotsGoWhereTheUserAsks) {
    // The scenario is in a subfolder, so a path taken from the scenario's folder and one taken
    // from the current folder lead to different places.
    write({"scenarios/shot.scenario", "on start\n    screenshot shot.png\n"});
    const Run run = this->run("scenarios/shot.scenario --out shots");
    EXPECT_EQ(run.status, 0u) << run.out << run.err;
    // The program also has to make the folder shots, which does not exist before the run.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "shots" / "shot.png"));
    // Windows does not allow a question mark in a file name. The name ends in .png, so the parser
    // accepts it, and the failure comes only when the file is written: a fault with status 1, not
    // a refusal with status 2.
    write({"bad.scenario", "on start\n    screenshot \"no?such.png\"\n"});
    const Run bad = this->run("bad.scenario");
    EXPECT_EQ(bad.status, 1u);
    // The message is checked in two parts because the text between them, and the system's reason
    // after them, are not fixed by this test.
    EXPECT_NE(bad.out.find("FAULT: bad.scenario:2:5: cannot write "), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("no?such.png: "), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace tarnwick::test
