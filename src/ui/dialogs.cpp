/*
 * Shows the editor's questions with Qt's own dialogs and turns what Qt returns into the editor's
 * answers. Each call blocks until the user is done, and a box closed without a choice counts as
 * the answer that does least: No, Cancel, an empty name or -1. Opening and saving share
 * RunFileDialog, which rewrites the filter through QtFileFilter. PlaceOverOwner stands apart and
 * only moves a dialog.
 */
#include "ui/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

QString QtFileFilter(const QString& filter)
{
    // Descriptions stand at the even places and patterns at the odd ones. "Map (*.zmm)|*.zmm|All
    // (*.*)|*.*" gives four parts, of which 0 and 2 are kept: "Map (*.zmm);;All (*.*)". Qt reads
    // the patterns from the brackets. A last part without a partner is dropped.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

TAnswer TQtDialogs::Message(QWidget* parent, const QString& text, const QString& caption,
                            TMessageIcon icon, TButtons buttons)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    // Above every window of the editor, the preset window (which stays on top) included: a
    // question under it could only be answered blind.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Works on a copy, as replace changes the string in place. Each "\r" becomes a line break of
    // its own, so "\r\n" would leave an empty line.
    box.setText(QString(text).replace(u'\r', u'\n'));
    switch (icon) {
    case TMessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case TMessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case TButtons::Ok:
        break;
    case TButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Whatever is not Yes counts as No, closing the box included.
        return box.exec() == QMessageBox::Yes ? TAnswer::Yes : TAnswer::No;
    case TButtons::SaveDiscardCancel: {
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        const int answer = box.exec();
        return answer == QMessageBox::Save      ? TAnswer::Save
               : answer == QMessageBox::Discard ? TAnswer::Discard
                                                : TAnswer::Cancel;
    }
    case TButtons::CopySwapCancel: {
        // Both buttons have the same role and are not standard ones, so the answer is found by
        // comparing clickedButton with the pointers. The box owns the buttons, so this must happen
        // before it goes.
        QPushButton* copy = box.addButton(QStringLiteral("Copy"), QMessageBox::AcceptRole);
        QPushButton* swap = box.addButton(QStringLiteral("Swap"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        box.exec();
        return box.clickedButton() == copy   ? TAnswer::Copy
               : box.clickedButton() == swap ? TAnswer::Swap
                                             : TAnswer::Cancel;
    }
    case TButtons::OverwriteReloadCancel: {
        QPushButton* overwrite =
            box.addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole);
        QPushButton* reload = box.addButton(QStringLiteral("Reload"), QMessageBox::ActionRole);
        box.addButton(QMessageBox::Cancel);
        // Enter chooses Cancel here, so neither version is lost by a hasty key.
        box.setDefaultButton(QMessageBox::Cancel);
        box.exec();
        return box.clickedButton() == overwrite ? TAnswer::Overwrite
               : box.clickedButton() == reload  ? TAnswer::Reload
                                                : TAnswer::Cancel;
    }
    }
    // Reached for TButtons::Ok only; the other cases have returned their answer.
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return TAnswer::Ok;
}

namespace {

QString RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title,
                      const QString& filter, const QString& defaultSuffix, const QString& folder)
{
    QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving must also take a name that is new.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Qt adds this suffix to a name typed without one.
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString TQtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& defaultSuffix, const QString& folder)
{
    return RunFileDialog(parent, QFileDialog::AcceptOpen, title, filter, defaultSuffix, folder);
}

QString TQtDialogs::FolderName(QWidget* parent, const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

QString TQtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& defaultSuffix, const QString& folder)
{
    return RunFileDialog(parent, QFileDialog::AcceptSave, title, filter, defaultSuffix, folder);
}

int TQtDialogs::RunModal(QDialog& dialog)
{
    // Qt's code for a rejected dialog is 0, which becomes 2 here, as does any other result but
    // Accepted. Accepted is 1 in Qt too, so callers may compare with QDialog::Accepted.
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

int TQtDialogs::ChooseItem(QWidget* parent, const QString& title, const QString& label,
                           const QStringList& items, int current)
{
    bool chosen = false;
    // A current outside the list is moved to its nearest end: with five items, 9 becomes 4 and -1
    // becomes 0. The false forbids free text, so the result is one of the items.
    const QString item = QInputDialog::getItem(
        parent, title, label, items, std::clamp(current, 0, int(items.size()) - 1), false, &chosen);
    // Qt hands back the text, not the row, so the row is looked up; of two equal items the first
    // is returned.
    return chosen ? static_cast<int>(items.indexOf(item)) : -1;
}

void PlaceOverOwner(QWidget& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!owner)
        return;
    // A dialog not yet shown may still be smaller than its layout wants, so the larger of the two
    // sizes is used for the middle.
    const QSize size = dialog.size().expandedTo(dialog.sizeHint());
    const QRect place(dialog.pos(), size);
    // The middle alone decides, so a dialog that sticks out over the edge of its owner keeps its
    // place.
    if (owner->frameGeometry().contains(place.center()))
        return;
    // For a dialog of 400 by 300 and an owner centred on (1000, 600), the corner goes to (800,
    // 450).
    dialog.move(owner->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
}
