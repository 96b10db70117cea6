// The Objects page's lists: rebuilt from the level's tables, the details of the selected entry,
// the edits made here and the double clicks that show an object on the map.
#include "editor/message_text.h"
#include "editor/object_lists.h"
#include "game/archive.h"
#include "level/map.h"
#include "ui/object_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Keeps the order of the texts, so a list row can serve as the index of the text it was made from.
QStringList ToList(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// Replaces a list's items in one go and keeps its selected position (none counts as 0).
int Rebuild(QListWidget* list, const QStringList& items)
{
    // currentRow() is -1 when nothing is selected, and a freshly filled list then opens on its
    // first entry.
    const int selected = std::max(list->currentRow(), 0);
    // Without the blocker clear() and setCurrentRow() would emit selection changes while the list
    // is half built. Callers fill the details themselves from the returned position.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    // The main lists are narrow: an entry's whole text is its hint.
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setToolTip(list->item(row)->text());
    // A shorter list pulls the selection in: with 4 selected and 3 new items, min(4, 2) selects
    // row 2. An empty list gives -1, which Qt takes as no selection. The value returned below is
    // the one before this step, so code that indexes a table with it has to check the range first.
    const int row = std::min(selected, static_cast<int>(list->count()) - 1);
    list->setCurrentRow(row);
    return selected;
}

} // namespace

// A row of this list is not itself a type number, so it is looked up in monsterTypeNumbers_, which
// Refresh fills side by side with the list. Gives -1 when no row is selected or the row has no
// number.
int TObjectPanel::SelectedMonsterType() const
{
    const int row = lstMonsterTypeList->currentRow();
    return row >= 0 && row < static_cast<int>(monsterTypeNumbers_.size())
               ? monsterTypeNumbers_[static_cast<std::size_t>(row)]
               : -1;
}

// --- rebuilding the lists ---------------------------------------------------------------------

void TObjectPanel::Refresh()
{
    const TLevelRecords& records = map_.Records();
    // The start position is a label and not tied to a page, so its bit is taken whichever page is
    // showing.
    if (map_.TakeObjectsChanged(ocStartPosition))
        lbStartPosition->setText(QStringLiteral("Start at: %1 , %2")
                                     .arg(records.Header.StartX)
                                     .arg(records.Header.StartY));
    const TObjectPage page = Page();
    // A list is rebuilt only while it is on screen; the others keep their bits for later.
    auto take = [&](TObjectPage onPage, std::uint8_t bit) {
        // The page test has to come first: && then skips the call for a hidden page, so its bit is
        // not taken and the list is rebuilt by a later Refresh with that page showing.
        return page == onPage && map_.TakeObjectsChanged(bit) != 0;
    };
    // Rebuild runs first and its result picks the trigger whose monsters are listed. As it blocks
    // the list's signals, this call is what brings the second list up to date.
    if (take(TObjectPage::Monsters, ocMonsterTriggers))
        FillMonsterList(Rebuild(lstMonsterTriggerList, ToList(MonsterTriggerEntries(records))));
    if (take(TObjectPage::Monsters, ocMonsterTypes)) {
        QStringList texts;
        // The numbers are emptied and refilled together with the texts, one push for each, so that
        // row n of the list and element n of monsterTypeNumbers_ stay the same type.
        monsterTypeNumbers_.clear();
        for (const TMonsterTypeEntry& entry : MonsterTypeEntries(records, archive_)) {
            texts << QString::fromStdString(entry.Text);
            monsterTypeNumbers_.push_back(entry.Type);
        }
        // The returned row goes unused: no further controls are filled from the chosen type here.
        Rebuild(lstMonsterTypeList, texts);
    }
    if (take(TObjectPage::Teleports, ocTeleports))
        FillTeleportDetails(Rebuild(lstTeleportList, ToList(TeleportEntries(records))));
    if (take(TObjectPage::Switches, ocSwitchGroups))
        FillSwitchDetails(Rebuild(lstSwitchGroupList, ToList(SwitchGroupEntries(records))));
    // Both wall tables share one filler; the flag picks the table and the group of controls, so it
    // must match the list that was rebuilt.
    if (take(TObjectPage::InsertWalls, ocInsertWalls))
        FillWallDetails(true,
                        Rebuild(insertWall_.List, ToList(WallTriggerEntries(records.InsertWalls))));
    if (take(TObjectPage::RemoveWalls, ocRemoveWalls))
        FillWallDetails(false,
                        Rebuild(removeWall_.List, ToList(WallTriggerEntries(records.RemoveWalls))));
    if (take(TObjectPage::Messages, ocMessages))
        FillMessageDetails(Rebuild(lstMessageList, ToList(MessageEntries(records))));
}

void TObjectPanel::FillMonsterList(int trigger)
{
    // Emptied before the check, so that with no trigger selected no monsters of an earlier one
    // stay listed.
    lstMonsterList->clear();
    if (trigger < 0)
        return;
    lstMonsterList->addItems(ToList(MonsterListEntries(map_.Records(), trigger, archive_)));
    for (int row = 0; row < lstMonsterList->count(); ++row) // wider than the list at times
        lstMonsterList->item(row)->setToolTip(lstMonsterList->item(row)->text());
}

void TObjectPanel::FillTeleportDetails(int teleport)
{
    // An empty table also ends here: Rebuild then returns 0, and 0 >= 0 holds. The labels keep
    // their texts in that case.
    if (teleport < 0 || teleport >= static_cast<int>(map_.Records().Teleports.size()))
        return;
    const TTeleport& entry = map_.Records().Teleports[static_cast<std::size_t>(teleport)];
    lbTeleportStartPos->setText(QStringLiteral("Start at: ") +
                                QString::fromStdString(PositionText(entry.StartPos)));
    lbTeleportTargetPos->setText(QStringLiteral("Target at: ") +
                                 QString::fromStdString(PositionText(entry.TargetPos)));
}

void TObjectPanel::FillSwitchDetails(int group)
{
    // Setting the ticks below emits itemChanged, which can't be told from a tick made by the user;
    // SwitchTicked would write such a change to the level.
    const QSignalBlocker quiet(clbSwitchList);
    clbSwitchList->clear();
    if (group < 0 || group >= static_cast<int>(map_.Records().SwitchGroups.size()))
        return;
    const TSwitchGroup& switches = map_.Records().SwitchGroups[static_cast<std::size_t>(group)];
    // Types 0 and 1 are entries of the box. A level may hold another value, say 7, which gives -1
    // and leaves the box blank instead of showing a wrong type.
    cbxSwitchType->setCurrentIndex(switches.SwitchType < 2 ? switches.SwitchType : -1);
    for (const TSwitchEntry& entry : SwitchEntries(map_.Records(), map_.Cells(), group)) {
        // Passing the list as parent appends the item and makes the list its owner, so the clear()
        // of the next fill deletes it.
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), clbSwitchList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    lbSwitchTarget->setText(QStringLiteral("Target area: ") +
                            QString::fromStdString(AreaText(switches.TargetX1, switches.TargetY1,
                                                            switches.TargetX2, switches.TargetY2)));
}

void TObjectPanel::FillWallDetails(bool insert, int trigger)
{
    const auto& table = insert ? map_.Records().InsertWalls : map_.Records().RemoveWalls;
    if (trigger < 0 || trigger >= static_cast<int>(table.size()))
        return;
    const TWallTrigger& wall = table[static_cast<std::size_t>(trigger)];
    const TWallControls& controls = insert ? insertWall_ : removeWall_;
    // Key types 0 to 2 match the box's entries; a higher value shows as blank.
    controls.KeyType->setCurrentIndex(wall.KeyType < 3 ? wall.KeyType : -1);
    controls.Trigger->setText(QStringLiteral("Trigger tile: %1").arg(wall.TriggerTile));
    controls.Target->setText(QString::fromStdString(WallTargetText(wall)));
}

// Overwrites the box and drops the typed mark, so text that should be kept must be committed
// before the call, as MessageChosen does.
void TObjectPanel::FillMessageDetails(int message)
{
    if (message < 0 || message >= static_cast<int>(map_.Records().Messages.size()))
        return;
    const TMessage& entry = map_.Records().Messages[static_cast<std::size_t>(message)];
    // FreeSlot in X alone marks a message without a place; Y is not looked at then.
    lbMessagePosition->setText(entry.X == FreeSlot
                                   ? QStringLiteral("Position: not placed")
                                   : QStringLiteral("Position: %1 , %2").arg(entry.X).arg(entry.Y));
    // Remembers which message the box belongs to. TypedTextPending and CommitTypedText go by this
    // number and not by the list's row, which may already have moved on.
    shownMessage_ = message;
    {
        // setPlainText emits textChanged, and filling the box must not count as typing.
        const QSignalBlocker quiet(mMessageText);
        mMessageText->setPlainText(QString::fromStdString(MessageTextShown(entry)));
    }
    // Reset before FitMessageBox, which calls the host: if TypedTextPending is asked during that
    // call, it answers false.
    textTyped_ = false;
    // Works out the notice for the new text; otherwise one about the message shown before would
    // stay up.
    FitMessageBox();
}

// --- edits made in the panel ------------------------------------------------------------------

void TObjectPanel::SwitchTicked(QListWidgetItem* item)
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0 || !item)
        return;
    // The entry's slot: the n-th listed switch is the n-th used slot of the group.
    const int row = clbSwitchList->row(item);
    const auto& positions = map_.Records().SwitchGroups[static_cast<std::size_t>(group)].SwitchPos;
    int slot = -1;
    // listed++ runs for used slots only, because && stops at a free one. With slots free, 500,
    // free, 730 and row 1, slot 1 is counted as 0 and slot 3 as 1, so slot becomes 3.
    for (int n = 0, listed = 0; n < 4; ++n)
        if (positions[static_cast<std::size_t>(n)] != FreeSlot && listed++ == row)
            slot = n;
    // An item that is not in the list has row -1, which no count matches, so slot is still -1
    // here.
    if (slot < 0)
        return;
    clbSwitchList->setCurrentItem(item);
    // The map is changed first and the host told afterwards, as in the other edits of this panel.
    map_.SetSwitchState(group, slot, item->checkState() == Qt::Checked ? 1 : 0);
    host_.PanelChangedLevel();
}

void TObjectPanel::MessageTextTyped()
{
    // Marked before fitting, so that the host, told at the end of FitMessageBox, already finds the
    // text pending.
    textTyped_ = true;
    FitMessageBox();
}

void TObjectPanel::FitMessageBox()
{
    // The box keeps only what the game can store, and says what it left out.
    const std::string typed = mMessageText->toPlainText().toStdString();
    const TFittedMessage fitted = FitMessageText(typed);
    // The box is rewritten only when fitting changed something, since setPlainText throws away the
    // cursor and the undo history.
    if (fitted.Text != typed) {
        const QTextCursor cursor = mMessageText->textCursor();
        // Kept as line and column, because an offset from the start would shift when an earlier
        // line is cut.
        const int line = cursor.blockNumber(), column = cursor.positionInBlock();
        // Without it the rewrite would emit textChanged and could enter this method again through
        // MessageTextTyped.
        const QSignalBlocker quiet(mMessageText);
        mMessageText->setPlainText(QString::fromStdString(fitted.Text));
        // The cursor stays where it was, as far as the text still reaches.
        QTextCursor kept(mMessageText->document());
        const QTextBlock block = mMessageText->document()->findBlockByNumber(
            std::min(line, mMessageText->document()->blockCount() - 1));
        // A block's length includes its separator, so length - 1 is the place after the last
        // character: in a line of 5 characters column 9 becomes 5.
        kept.setPosition(block.position() + std::min(column, block.length() - 1));
        mMessageText->setTextCursor(kept);
    }
    const std::string status = MessageTypingStatus(fitted, 0);
    // A notice is kept only when something was refused or cut. The next fit that drops nothing
    // clears it.
    messageNotice_ = fitted.Refused.empty() && !fitted.LineCut && !fitted.LinesCut
                         ? QString()
                         : QString::fromStdString(status);
    ShowMessageLimits();
    host_.TypedTextChanged();
}

// A notice about left-out text goes before the count for the cursor's line, so moving the cursor
// does not wipe it.
void TObjectPanel::ShowMessageLimits()
{
    if (!messageNotice_.isEmpty()) {
        lbMessageLimits->setText(messageNotice_);
        return;
    }
    // Fits the text again only for its figures; the box is not touched. The cursor's line is read
    // at each call.
    const TFittedMessage fitted = FitMessageText(mMessageText->toPlainText().toStdString());
    lbMessageLimits->setText(QString::fromStdString(
        MessageTypingStatus(fitted, mMessageText->textCursor().blockNumber())));
}

// The remembered number is checked against the present table before it is used as an index, as the
// level may have been replaced since the box was filled.
bool TObjectPanel::TypedTextPending() const
{
    // Only typing makes text pending: a box left showing a message that undo or another level
    // has changed since holds nothing of the user's.
    if (!textTyped_ || !map_.Loaded() || shownMessage_ < 0 ||
        shownMessage_ >= static_cast<int>(map_.Records().Messages.size()))
        return false;
    // Text typed and then changed back to what is stored does not count as pending, so it makes no
    // edit.
    return mMessageText->toPlainText().toStdString() !=
           MessageTextShown(map_.Records().Messages[static_cast<std::size_t>(shownMessage_)]);
}

void TObjectPanel::CommitTypedText()
{
    if (!TypedTextPending())
        return;
    // Cleared before the level is changed, so that a call coming back here from the host finds
    // nothing pending and does not store the text twice.
    textTyped_ = false;
    map_.SetMessageText(shownMessage_,
                        MessageLinesToStore(mMessageText->toPlainText().toStdString()));
    host_.PanelChangedLevel();
}

void TObjectPanel::MessageChosen(int message)
{
    // What was typed for the message shown before is kept, not dropped.
    CommitTypedText();
    // Has to follow the commit, which still needs the old box text and the old shownMessage_.
    FillMessageDetails(message);
}

void TObjectPanel::ClearSwitchTarget()
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0)
        return;
    // A switch target is cleared with zeros, unlike a wall target, which is cleared with FreeSlot.
    map_.SetSwitchTarget(group, 0, 0, 0, 0, 0);
    host_.PanelChangedLevel();
}

void TObjectPanel::SwitchTypeChosen(int switchType)
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0)
        return;
    map_.SetSwitchType(group, switchType);
    host_.PanelChangedLevel();
}

void TObjectPanel::KeyTypeChosen(bool insert, int key)
{
    // The flag picks the list here and the table below; the two must agree, as the row is used as
    // the trigger's index.
    const int trigger = (insert ? insertWall_ : removeWall_).List->currentRow();
    if (trigger < 0)
        return;
    map_.SetWallKeyType(insert ? ckInsertWall : ckRemoveWall, trigger, key);
    host_.PanelChangedLevel();
}

void TObjectPanel::ClearWallTarget(bool insert)
{
    const int trigger = (insert ? insertWall_ : removeWall_).List->currentRow();
    if (trigger < 0)
        return;
    // FreeSlot in the corners marks a wall without a target; ShowWallTarget tests the first one
    // and then leaves the view alone.
    if (insert)
        map_.SetInsertWallTarget(trigger, FreeSlot, FreeSlot, FreeSlot, FreeSlot);
    else
        map_.SetRemoveWallTarget(trigger, FreeSlot, FreeSlot, FreeSlot, FreeSlot);
    host_.PanelChangedLevel();
}

// --- scrolling to an object -------------------------------------------------------------------

// Monsters, teleports and switches store their cell as y * 240 + x.
void TObjectPanel::CenterOnPosition(int position)
{
    // Position 2405, for example, is 10 * 240 + 5: column 5, row 10.
    host_.CenterViewOn(PositionX(static_cast<std::uint16_t>(position)),
                       PositionY(static_cast<std::uint16_t>(position)));
}

void TObjectPanel::ShowMonster()
{
    const int trigger = lstMonsterTriggerList->currentRow();
    if (trigger < 0)
        return;
    // With no monster selected the first slot is shown, and min keeps the index at 7 or below.
    const int slot = std::max(lstMonsterList->currentRow(), 0);
    const int position = map_.Records()
                             .MonsterTriggers[static_cast<std::size_t>(trigger)]
                             .MonsterPos[static_cast<std::size_t>(std::min(slot, 7))];
    CenterOnPosition(position);
}

void TObjectPanel::ShowTeleportStart()
{
    const int teleport = lstTeleportList->currentRow();
    if (teleport < 0)
        return;
    const int position = map_.Records().Teleports[static_cast<std::size_t>(teleport)].StartPos;
    CenterOnPosition(position);
}

void TObjectPanel::ShowTeleportTarget()
{
    const int teleport = lstTeleportList->currentRow();
    if (teleport < 0)
        return;
    const int position = map_.Records().Teleports[static_cast<std::size_t>(teleport)].TargetPos;
    CenterOnPosition(position);
}

void TObjectPanel::ShowSwitchTarget()
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0)
        return;
    const TSwitchGroup& entry = map_.Records().SwitchGroups[static_cast<std::size_t>(group)];
    // The middle of the area in whole cells: corners 10 and 13 give 23 / 2 = 11.
    host_.CenterViewOn((entry.TargetX1 + entry.TargetX2) / 2,
                       (entry.TargetY1 + entry.TargetY2) / 2);
}

void TObjectPanel::ShowSwitch()
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0)
        return;
    const int slot = std::min(std::max(clbSwitchList->currentRow(), 0), 3);
    const int position = map_.Records()
                             .SwitchGroups[static_cast<std::size_t>(group)]
                             .SwitchPos[static_cast<std::size_t>(slot)];
    CenterOnPosition(position);
}

void TObjectPanel::ShowWallTarget(bool insert)
{
    const int trigger = (insert ? insertWall_ : removeWall_).List->currentRow();
    if (trigger < 0)
        return;
    const auto& table = insert ? map_.Records().InsertWalls : map_.Records().RemoveWalls;
    const TWallTrigger& wall = table[static_cast<std::size_t>(trigger)];
    if (wall.TargetX1 != FreeSlot)
        host_.CenterViewOn((wall.TargetX1 + wall.TargetX2) / 2,
                           (wall.TargetY1 + wall.TargetY2) / 2);
}

void TObjectPanel::ShowMessage()
{
    const int message = lstMessageList->currentRow();
    if (message < 0)
        return;
    const TMessage& entry = map_.Records().Messages[static_cast<std::size_t>(message)];
    // A message that is not placed has no cell to go to, so the view stays.
    if (entry.X != FreeSlot)
        host_.CenterViewOn(entry.X, entry.Y);
}
