#pragma once

#include "editor/editing_state.h"

#include <QObject>
#include <QString>
#include <functional>

class IDialogs;
class IMessageSink;
class QKeyEvent;
class QWidget;

// What only the main window can do, for the parts it is made of: run a command inside its one
// error guard, ask and tell the user, open and drop levels, and bring itself up to date after a
// part changed the level or the game.
class IWindowHost
{
public:
    virtual ~IWindowHost() = default;
    virtual void Guard(const std::function<void()>& command) = 0;
    // The window questions and messages belong to, and how they are asked (tests answer).
    virtual QWidget& Window() = 0;
    virtual IDialogs& Dialogs() = 0;
    // Where the archive's and the tileset's messages go (shown as message boxes).
    virtual IMessageSink& Messages() = 0;
    // A line in the status bar, for the given time.
    virtual void ShowStatus(const QString& text, int milliseconds) = 0;
    // A file asked of the user, starting where the user went last; empty when cancelled.
    virtual QString AskFileName(bool save, const QString& title, const QString& filter,
                                const QString& suffix) = 0;

    // Before anything replaces the level: unsaved changes are saved, discarded, or the command
    // stops (false).
    virtual bool MayDropLevel() = 0;
    // A level of the archive opened and shown; one the user picks in the level list first.
    virtual void OpenLevel(int level) = 0;
    virtual void PickAndOpenLevel() = 0;
    // No level open any more.
    virtual void CloseLevel() = 0;
    // The level saved into a slot after the usual questions; false when the user stopped it.
    virtual bool SaveLevel(int level) = 0;
    // The level check's errors shown as the save does; true when there are none.
    virtual bool RunLevelCheck() = 0;
    // A part changed the level in the model: the map, the lists and the caption follow.
    virtual void PartChangedLevel() = 0;
    // An object of the level shown on the Objects page.
    virtual void ShowObject(TObjectPage page, int index) = 0;
    // A part put another game in use (settings, archive and tileset): the window and the other
    // parts follow.
    virtual void GameReplaced() = 0;
    // The level browser, beside the map.
    virtual void ShowAllLevels() = 0;
};

// A part of the main window that owns one feature: its state, its windows and its commands.
// The window creates it, places its menu items and tells it what happened; a part reaches the
// rest only through the model, the map view and its host, never another part.
class TWindowPart : public QObject
{
public:
    TWindowPart(QObject* parent, const char* name) : QObject(parent)
    {
        setObjectName(QString::fromLatin1(name));
    }

    // The settings were read (at start): what the part shows from them.
    virtual void SettingsLoaded() {}
    // Another level is in the editor, or none.
    virtual void LevelReplaced() {}
    // The level changed (an edit, an undo, the properties).
    virtual void LevelEdited() {}
    // The undo history changed: a step recorded, undone or redone, the level saved or replaced.
    virtual void HistoryChanged() {}
    // Another game is in use.
    virtual void GameReplaced() {}
    // A key pressed in the main window before its own keys: true when the part took it.
    virtual bool KeyPressed(const QKeyEvent&) { return false; }
};
