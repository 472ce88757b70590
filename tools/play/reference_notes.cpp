/*
 * Holds the notes as two constant tables of Markdown: one of paragraphs about the vocabulary as a
 * whole, one of rows tied to single ACEs. Each table is built on the first call of its function
 * and handed out by reference, so callers share one copy and copy nothing. Some facts stand in
 * more than one place, such as a menu closed with Esc giving no event, or the byte order of
 * colours; a change in behaviour has to be made in each of them.
 */
#include "reference_notes.h"

namespace tarnwick::play {

using host::AceKind;

// The reference stays valid until the program ends, and C++ makes the first call safe even when
// two threads make it at once.
const std::vector<const char*>& vocabularyNotes() {
    // Neighbouring literals join into one paragraph and only a comma ends it, so a comma left out
    // merges two notes into one without any error. The literals are Markdown already, with their
    // own bold marks and backquotes.
    static const std::vector<const char*> notes = {
        "**Names are case-sensitive.** Menu and submenu names are compared as whole strings, byte for byte: "
        "`\"File\"` and `\"file\"` are two menus. The titles and keywords a scenario uses are case-sensitive too.",
        "**Colours are `0x00BBGGRR`:** red in the lowest byte, blue in the third (`0x000000FF` is red, "
        "`0x00FF0000` blue).",
        "**Texts** go to the DLL in the ANSI code page, as the host gives them; the player converts a scenario's "
        "UTF-8 and converts the DLL's texts back for its log.",
        "**Which menu events come.** A choice in a popup menu is reported for its own items and for the items of "
        "its named submenus, with the stored menu's name. A rollover or a right click is reported only for the "
        "items of a stored menu itself (Create Popup Menu, Create Menu Bar, Load Menu Bar, Load Window Menu), and "
        "an item that opens a submenu reports -1 when it is rolled over. A popup menu closed with Esc or by a "
        "click outside gives no event (condition 2 is never triggered). A menu bar reports every choice, in its "
        "submenus too, through \"On Menu Bar Item Selected\".",
    };
    return notes;
}

// A row is found by kind and index together, since the index alone is not unique: 13 is both a
// condition and an action here, and 17 both a condition and an expression.
const std::vector<AceNote>& aceNotes() {
    // Shared by the three actions that load bitmaps (27, 29 and 34). It must be static: the rows
    // keep only a pointer to it, which would dangle after the return if the array were a local
    // one.
    static const char kTransparency[] =
        "\"Use 1st Pixel for Transparency\" works on bitmaps with a colour table (8 bits per pixel or fewer): "
        "Windows replaces the colour of the first pixel in the table by the window colour. A 24- or 32-bit bitmap "
        "is shown as it is.";
    // Shared by expressions 53 and 54, and static for the same reason.
    static const char kTextWithoutDollar[] = "A text, although its keyword has no `$`.";
    // Rows run by condition, action and expression, with the index rising within each kind; a new
    // row belongs at its place in that order. A comma left out between a literal name and a
    // literal text would join both into the name and leave the text null. The rows for action 16
    // and expression 47 describe one numbering from its two sides, so they have to change
    // together.
    static const std::vector<AceNote> notes = {
        {AceKind::Condition, 1, "On Popup Item Selected",
         "For the items of the stored popup menu and of its named submenus: a choice in a named submenu gives "
         "the item's identifier with the stored menu's name (the first stored menu that names the submenu). "
         "Closing the menu with Esc or a click outside triggers nothing. The choice is posted, so the event runs "
         "after \"Display Popup Menu\" has returned."},
        {AceKind::Condition, 2, "",
         "Never triggered: nothing in the DLL fires it, and no editor menu offers it. A popup menu closed with Esc "
         "or by a click outside gives no event at all."},
        {AceKind::Condition, 13, "On Item Right-Clicked",
         "Windows reports the right button released over an item of the stored popup menu itself (not of a named "
         "submenu) while the menu stays open. Wine never sends that message; the player sends it for an `rclick` "
         "on such an item. A menu shown with right-button selection takes a right click as a choice instead."},
        {AceKind::Condition, 15, "On Menu Bar Item Selected",
         "Every choice in the bar and in any menu below it, named submenus included: Windows tells the item's "
         "identifier alone."},
        {AceKind::Condition, 17, "On Item Rollover",
         "For the items of the stored menu itself; the items of named submenus give no event. An item that opens "
         "a submenu reports -1, since Windows gives such an item no identifier."},
        {AceKind::Action, 13, "Solid Color", "The colour is `0x00BBGGRR`: `0x000000FF` red, `0x00FF0000` blue."},
        {AceKind::Action, 16, "Set Checkmark Space",
         "Numbers the styles otherwise than `CheckSpace()`: after 1 here `CheckSpace()` gives 0, after 0 it gives "
         "1, after 2 it gives 2."},
        {AceKind::Action, 27, "From Bitmap/Bank", kTransparency},
        {AceKind::Action, 29, "Set Check Icons", kTransparency},
        {AceKind::Action, 34, "Add to Bank", kTransparency},
        {AceKind::Expression, 1, "LastError$",
         "The system's text for the code as FormatMessage gives it, ending in its line break (CR LF): compare with "
         "`~=` (`expect LastError$() ~= \"File not found.\"`) or write the line break (`\"File not found.\\r\\n\"`). "
         "The wording is the system's own and differs between Windows and Wine."},
        {AceKind::Expression, 17, "ItemType",
         "2 for an item that opens a submenu, 1 for any other item (a text, a separator, a line break or a bitmap "
         "alike), -1 when there is no such item."},
        {AceKind::Expression, 47, "CheckSpace",
         "0 no check-mark space, 1 the normal space, 2 a space shared with the item's bitmap, -1 when the menu "
         "cannot be asked. \"Set Checkmark Space\" numbers these otherwise."},
        {AceKind::Expression, 53, "LastRolloverMenu", kTextWithoutDollar},
        {AceKind::Expression, 54, "LastPopupRCMenu", kTextWithoutDollar},
    };
    return notes;
}

}  // namespace tarnwick::play
