// The scenario player: wrong scenarios rejected with their place and a clear message before
// anything runs, values worked out as the host does (32-bit wrap-around, texts joined), and a
// failing expectation counted. The examples are played by CTest, one test each (CMakeLists.txt).
#include "support/test_host.h"

#include "compare.h"
#include "evaluator.h"
#include "parser.h"
#include "player.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::test {
namespace {

using play::Scenario;
using play::ScenarioError;

Scenario parse(const std::string& text) {
    return play::parseScenario("bad.scenario", text, testHost().vocabulary());
}

// The message parseScenario gives, or "(accepted)".
std::string messageFor(const std::string& text) {
    try {
        parse(text);
    } catch (const ScenarioError& error) {
        return error.what();
    }
    return "(accepted)";
}

class PlayerTest : public HostTest {};

TEST_F(PlayerTest, WrongScenariosAreRejectedWithTheirPlace) {
    struct Case {
        const char* row;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"unknown action", "on start\n    \"Add Iten\" 1\n", "bad.scenario:2:5: there is no action \"Add Iten\""},
        {"unknown condition", "on \"On Item Selected\" -1, \"\"\n",
         "bad.scenario:1:4: there is no condition \"On Item Selected\""},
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
         "bad.scenario:2:28: expect compares an integer with a text"},
        {"a state condition as a trigger", "on \"Menu Exists\" \"File\"\n",
         "bad.scenario:1:4: condition \"Menu Exists\" tests a state and is never triggered: use it on an and line"},
        {"a trigger as a further condition", "on start\nand \"On Error\" -1\n",
         "bad.scenario:2:5: condition \"On Error\" is triggered by the object: it starts an event on an on line"},
        {"an on line with an expression", "on \"On Error\" LastError()\n",
         "bad.scenario:1:15: the values of an on line are fixed: give a number or a text"},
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
         "bad.scenario:2:9: unknown key ALT+CTRL; the keys are DOWN, UP, LEFT, RIGHT, RETURN, ENTER, ESCAPE, ESC, "
         "TAB, SPACE, HOME, END, ALT, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, a letter or digit, and ALT+ "
         "any of these"},
        {"a wait without unit", "input\n    wait 200\n",
         "bad.scenario:2:10: expected a time such as 200ms or 2s, found the number 200"},
        {"a unit outside wait", "on start\n    print 200ms\n",
         "bad.scenario:2:11: a number with a unit (ms) belongs to wait only"},
        {"a click with one coordinate", "input\n    click 10\n",
         "bad.scenario:2:13: expected the y coordinate on the screen, found the end of the line"},
        {"a screenshot that is no PNG", "input\n    screenshot menu.bmp\n",
         "bad.scenario:2:16: a screenshot is written as PNG: name a .png file"},
        {"two input blocks", "input\n    wait 1s\ninput\n", "bad.scenario:3:1: a scenario has one input block"},
        {"an open text", "on start\n    print \"open\n", "bad.scenario:2:11: this text has no closing quote"},
        {"an unknown escape", "on start\n    print \"a\\qb\"\n",
         "bad.scenario:2:13: unknown escape in a text; use \\\" \\\\ \\t or \\n"},
        {"a number too large", "on start\n    print 4294967296\n",
         "bad.scenario:2:11: this number does not fit in 32 bits"},
        {"a stray character", "on start\n    print 1 ; 2\n", "bad.scenario:2:13: unexpected character ';'"},
        {"a missing parenthesis", "on start\n    print (1 + 2\n",
         "bad.scenario:2:17: expected ')', found the end of the line"},
        {"a header that is none", "print 1\n",
         "bad.scenario:1:1: expected on, and or input at the start of a line (the lines of a block are indented), "
         "found the word print"},
        {"nothing at all", "# only a comment\n", "bad.scenario:1:1: the scenario has no events and no input"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageFor(c.text), c.message) << c.row;
    }
}

// Each value is printed by a start event and worked out on a live object.
TEST_F(PlayerTest, ValuesAreWorkedOutAsTheHostDoes) {
    struct Case {
        const char* expression;
        host::Value value;
    };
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
    host::HostedObject object(host);
    for (const Case& c : cases) {
        const Scenario scenario = parse(std::string("on start\n    print ") + c.expression + "\n");
        EXPECT_EQ(play::evaluate(scenario.events[0].body[0].values[0], object, scenario.file), c.value) << c.expression;
    }
}

TEST_F(PlayerTest, DivisionByZeroIsAFaultAtTheOperator) {
    host::HostedObject object(host);
    for (const char* expression : {"1 / (2 - 2)", "1 % 0"}) {
        const Scenario scenario = parse(std::string("on start\n    print ") + expression + "\n");
        try {
            play::evaluate(scenario.events[0].body[0].values[0], object, scenario.file);
            ADD_FAILURE() << expression << " gave a value";
        } catch (const ScenarioError& error) {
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
    play::PlayOptions options;
    options.parkPointer = false;  // other suites may be using the pointer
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
         "x.log:1: differs\n  expected:     error 3 \"File not found.\"\n  produced:     error 2 \"File not found.\""},
        {"a line more", "end\nend\n", "end\n", "x.log:2: differs\n  expected: (nothing)\n  produced: end"},
        {"a printed error is text", "print error 2 \"a\"\n", "print error 2 \"b\"\n",
         "x.log:1: differs\n  expected: print error 2 \"b\"\n  produced: print error 2 \"a\""},
        {"line ends of Windows", "end\n", "end\r\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play::compareWithExpected(c.produced, c.expected, "x.log"), c.difference) << c.row;
    }
}

}  // namespace
}  // namespace tarnwick::test
