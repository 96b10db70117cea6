/*
 * Stands in for the user in UI tests through the IDialogs interface. A test fills the queues
 * before it triggers an action; each call records what it was given, then takes the front entry of
 * the queue for its kind of dialog. Messages, file names, modal runs and choices queue separately,
 * so order matters only within one kind.
 */
#pragma once

#include "ui/dialogs.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <vector>

// Answers every dialog from a script; what was asked is recorded. A dialog the script did not
// expect is answered No, Cancel or with no file, and remembered, so no test waits on it.
class ScriptedDialogs : public IDialogs
{
public:
    struct Shown
    {
        QString text, caption;
        TMessageIcon icon;
    };
    std::vector<Shown> messages;
    std::deque<TAnswer> answers;
    std::deque<QString> fileNames;
    // One entry per file or folder dialog in each of the four, so the same index means the same
    // dialog.
    std::vector<QString> fileDialogTitles, fileDialogFilters, fileDialogSuffixes, fileDialogFolders;
    std::deque<std::function<int(QDialog&)>> modalRuns;
    // Counts calls that found their queue empty; entries left over in a queue are not counted.
    int unexpected = 0;

    TAnswer Message(QWidget*, const QString& text, const QString& caption, TMessageIcon icon,
                    TButtons buttons) override
    {
        messages.push_back({text, caption, icon});
        if (answers.empty()) {
            ++unexpected;
            // A message with only an OK button has nothing to refuse, so it gets Ok, yet still
            // counts as unexpected.
            return buttons == TButtons::YesNo ? TAnswer::No
                   : buttons == TButtons::Ok  ? TAnswer::Ok
                                              : TAnswer::Cancel;
        }
        const TAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString OpenFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& suffix, const QString& folder) override
    {
        fileDialogFolders.push_back(folder);
        return NextFile(title, filter, suffix);
    }
    QString SaveFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& suffix, const QString& folder) override
    {
        fileDialogFolders.push_back(folder);
        return NextFile(title, filter, suffix);
    }
    QString FolderName(QWidget*, const QString& title, const QString& folder) override
    {
        fileDialogFolders.push_back(folder);
        // Empty filter and suffix are recorded to keep the four lists in step.
        return NextFile(title, QString(), QString());
    }
    int RunModal(QDialog& dialog) override
    {
        if (modalRuns.empty()) {
            ++unexpected;
            return 2;
        }
        // Taken off the queue before it runs, so a modal dialog opened from inside it gets the
        // next entry.
        auto run = modalRuns.front();
        modalRuns.pop_front();
        return run(dialog);
    }

    // Each ChooseItem answered by the next of these (an index, or -1), the items offered kept.
    std::deque<int> choices;
    std::vector<QStringList> choiceItems;
    int ChooseItem(QWidget*, const QString&, const QString&, const QStringList& items,
                   int) override
    {
        choiceItems.push_back(items);
        if (choices.empty()) {
            ++unexpected;
            return -1;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }

private:
    QString NextFile(const QString& title, const QString& filter, const QString& suffix)
    {
        fileDialogTitles.push_back(title);
        fileDialogFilters.push_back(filter);
        fileDialogSuffixes.push_back(suffix);
        // An empty name queued by the test is returned like any other and is not counted as
        // unexpected.
        if (fileNames.empty()) {
            ++unexpected;
            return {};
        }
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};
