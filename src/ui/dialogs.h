#pragma once

#include "game/message_sink.h"

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

enum class TButtons { Ok, YesNo, SaveDiscardCancel, OverwriteReloadCancel, CopySwapCancel };
enum class TAnswer { Ok, Yes, No, Cancel, Save, Discard, Overwrite, Reload, Copy, Swap };

// Every message box, file dialog and modal window of the editor goes through this interface:
// the program shows real ones, tests answer from a script and never wait on a modal loop.
class IDialogs
{
public:
    virtual ~IDialogs() = default;

    // text may use "\r" for a line break.
    virtual TAnswer Message(QWidget* parent, const QString& text, const QString& caption,
                            TMessageIcon icon, TButtons buttons) = 0;

    // filter in the form "Description|*.ext|Description|*.ext"; the dialog starts in folder;
    // an empty result means cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& defaultSuffix, const QString& folder) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& defaultSuffix, const QString& folder) = 0;

    // A folder chosen by the user, starting in folder; empty means cancelled.
    virtual QString FolderName(QWidget* parent, const QString& title, const QString& folder) = 0;
    // Runs a dialog modally; returns its result (1 OK, 2 Cancel).
    virtual int RunModal(QDialog& dialog) = 0;
    // One of the items chosen by the user, current chosen at first; -1 means cancelled.
    virtual int ChooseItem(QWidget* parent, const QString& title, const QString& label,
                           const QStringList& items, int current) = 0;
};

// The real thing: QMessageBox, QFileDialog and QDialog::exec.
class TQtDialogs : public IDialogs
{
public:
    TAnswer Message(QWidget* parent, const QString& text, const QString& caption, TMessageIcon icon,
                    TButtons buttons) override;
    QString OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultSuffix, const QString& folder) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultSuffix, const QString& folder) override;
    QString FolderName(QWidget* parent, const QString& title, const QString& folder) override;
    int RunModal(QDialog& dialog) override;
    int ChooseItem(QWidget* parent, const QString& title, const QString& label,
                   const QStringList& items, int current) override;
};

// A dialog that remembers its place opens there only while that place is over the window it
// belongs to: a place saved by another editor's window (two editors share one settings file),
// or one the window has since moved away from, would open it over something else. Then it
// opens centred over its window.
void PlaceOverOwner(QWidget& dialog);

// "Zarbo Mirel map (*.zmm)|*.zmm|All files (*.*)|*.*" as Qt writes file filters.
QString QtFileFilter(const QString& filter);
