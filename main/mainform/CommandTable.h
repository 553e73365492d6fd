#pragma once
// The main menu as one table (TFrm_Main::CommandTable, in TFrm_MainCommands.cpp): the menus of
// the menu bar in order, each followed by its items, separators and submenu, and with every
// item its command. The window builds its menus and its keys from it and checks for an open
// project by it; the tests take their lists of commands from it. A new command of the main
// menu is one row there.

class QAction;
class TFrm_Main;

namespace vantry {

struct CommandRow {
    enum class Kind {
        Menu,        // a menu of the menu bar; the rows up to the next one are its contents
        Submenu,     // a submenu of the current menu, up to EndSubmenu
        EndSubmenu,  //
        Separator,   //
        Item,        // an item and its command
    };
    Kind kind = Kind::Item;
    const char* name = "";      // object name of the menu or the item
    const char* caption = "";   // as the menu shows it
    const char* shortcut = "";  // portable key text ("Ctrl+F1"); empty for none
    // What the item runs: a launcher, or a handler of the window.
    void (*run)(TFrm_Main&) = nullptr;
    // Without an open project the command only says so (kOpenProjectFirst).
    bool needsProject = false;
    // It shows a dialog of this program (the others start a program, open a file or work in
    // the window itself).
    bool showsDialog = false;
    // The item's state at start; opening a project and a computation change some.
    bool hidden = false;
    bool disabled = false;
    // The member that keeps the item, for an item the window changes later.
    QAction* TFrm_Main::*keep = nullptr;
    // The caption under which the user guide describes the command; empty when it need not.
    const char* help = "";

    // For writing the table: each returns the row with one more property.
    constexpr CommandRow Project() const { return With(&CommandRow::needsProject, true); }
    constexpr CommandRow Dialog() const { return With(&CommandRow::showsDialog, true); }
    constexpr CommandRow Hidden() const { return With(&CommandRow::hidden, true); }
    constexpr CommandRow Disabled() const { return With(&CommandRow::disabled, true); }
    constexpr CommandRow Keep(QAction* TFrm_Main::*member) const {
        return With(&CommandRow::keep, member);
    }
    // Described in the user guide under its caption.
    constexpr CommandRow InGuide() const { return With(&CommandRow::help, caption); }

  private:
    template <typename T>
    constexpr CommandRow With(T CommandRow::*field, T value) const {
        CommandRow r = *this;
        r.*field = value;
        return r;
    }
};

}  // namespace vantry
