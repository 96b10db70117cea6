#pragma once

#include <functional>

class IDialogs;
class QWidget;

// Runs every command of the window: a file or number error shows the standard error box and a
// fault of ours an "Internal error" box (and a line on standard error); either way the editor
// goes on with its level.
class TCommandGuard
{
public:
    TCommandGuard(IDialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

    void Run(const std::function<void()>& command) const;

private:
    IDialogs& dialogs_;
    QWidget* parent_;
};
