// The Objects page: the object buttons that choose what a click places, and the object tables
// as lists with their details and the few edits made here.
#include "editor/object_lists.h"
#include "game/archive.h"
#include "level/map.h"
#include "render/block_image.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A label that answers a double click (the position labels scroll the map to their object).
class TClickLabel : public QLabel
{
public:
    // The callback has to be callable: the double-click handler runs it without a test, and an
    // empty std::function would throw.
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> onDoubleClick)
        : QLabel(text, parent), onDoubleClick_(std::move(onDoubleClick))
    {}

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { onDoubleClick_(); }

private:
    std::function<void()> onDoubleClick_;
};

// QString::fromStdString reads UTF-8, so the texts must already be in that encoding.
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
    const int selected = std::max(list->currentRow(), 0);
    // Clearing, filling and selecting would otherwise emit currentRowChanged and run the detail
    // fillers for passing states such as row -1. Because the signal is silenced, callers with a
    // detail view fill it themselves from the returned row.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    // A shorter list moves the selection to its last item: with row 5 selected and 3 items left,
    // row 2 is chosen. An empty list gives -1, which means no current row.
    const int row = std::min(selected, static_cast<int>(list->count()) - 1);
    list->setCurrentRow(row);
    return selected;
}

QListWidget* MainList(QWidget* page, const char* name)
{
    auto* list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    // The height is read once, here, so the page must have its size before its main list is made.
    list->setGeometry(0, 0, 89, page->height());
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return list;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    // These labels are placed by hand, without a layout to widen them, so the minimum width leaves
    // room for longer values set later.
    label->setMinimumWidth(170);
    return label;
}

} // namespace

// Makes one button that chooses what a click on the map places. The tag is the object mode and the
// hint doubles as the mode's displayed name; sbObjectClick reads both back from the button, so a
// new kind of object needs no further case there.
QToolButton* TMainWindow::ObjectButton(QWidget* parent, const char* name, const QString& caption,
                                       const QString& hint, int tag, QRect place)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    // The given width is a minimum. A caption that needs 95 pixels turns a width of 80 into 95, so
    // a neighbour on the right has to be placed from the button's real geometry and not from the
    // requested one.
    if (!caption.isEmpty()) // as wide as its caption needs
        place.setWidth(std::max(place.width(), button->sizeHint().width()));
    button->setGeometry(place);
    button->setProperty("tag", tag);
    connect(button, &QToolButton::clicked, this,
            [this, button] { Guard([this, button] { sbObjectClick(button); }); });
    ObjectButtons.push_back(button);
    return button;
}

// Builds all controls of the Objects page and connects them. The lists stay empty here;
// RefreshObjectPanel fills them when their table is marked as changed and their tab is showing.
void TMainWindow::BuildObjectPanel()
{
    QWidget* page = LayerPages->widget(ObjectPage);
    // The buttons stand six to a row, 44 pixels apart, and the index is also the object mode.
    // Button 13 falls in column 13 % 6 = 1 and row 13 / 6 = 2, at 48, 96; the Start button takes
    // the next place in that row, at 92, 96.
    for (int i = 0; i < 14; ++i) {
        ItemButtons[static_cast<std::size_t>(i)] = ObjectButton(
            page, "ItemButton", QString(),
            QString::fromLatin1(
                ItemInfo[static_cast<std::size_t>(i)].Name.data(),
                static_cast<qsizetype>(ItemInfo[static_cast<std::size_t>(i)].Name.size())),
            i, QRect(4 + 44 * (i % 6), 8 + 44 * (i / 6), 40, 40));
        // Replaces the shared name passed above with one that is unique for each button, from
        // ItemButtons0 to ItemButtons13.
        ItemButtons[static_cast<std::size_t>(i)]->setObjectName(
            QStringLiteral("ItemButtons%1").arg(i));
        ItemButtons[static_cast<std::size_t>(i)]->setIconSize(QSize(32, 32));
    }
    sbStartPosition = ObjectButton(page, "sbStartPosition", QStringLiteral("Start"),
                                   QStringLiteral("Start Position"), ObjectModes::StartPosition,
                                   QRect(92, 96, 40, 40));
    lbActiveObjectMode = Label(page, "lbActiveObjectMode", QStringLiteral("None"), 140, 100);
    lbActiveObjectMode->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbStartPosition = Label(page, "lbStartPosition", QStringLiteral("Start at: 0 , 0"), 140, 120);

    ObjectTypePages = new QTabWidget(page);
    ObjectTypePages->setObjectName(QStringLiteral("ObjectTypePages"));
    ObjectTypePages->tabBar()->setExpanding(false);
    ObjectTypePages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));
    ObjectTypePages->setGeometry(0, 148, 276, 300);
    // The order of this table sets the tab indexes, from 0 for Monsters to 5 for Messages. The
    // pageAt calls below, the page numbers in RefreshObjectPanel and the defaults in
    // ObjectTypePagesChange rely on it, so a change of order has to be made in all of them.
    const char* const pages[][2] = {
        {"OTPageMonsters", "Monsters"},      {"OTPageTeleports", "Teleports"},
        {"OTPageSwitches", "Switches"},      {"OTPageInsertWall", "Insert wall"},
        {"OTPageRemoveWall", "Remove wall"}, {"OTPageMessages", "Messages"}};
    for (const auto& each : pages) {
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(each[0]));
        // The size is set before any control is added, since MainList copies the page's height.
        widget->resize(270, 260);
        ObjectTypePages->addTab(widget, QString::fromLatin1(each[1]));
    }
    auto pageAt = [this](int index) { return ObjectTypePages->widget(index); };
    constexpr int Right = 96; // controls right of the main list

    // Monsters.
    QWidget* monsters = pageAt(0);
    lstMonsterTriggerList = MainList(monsters, "lstMonsterTriggerList");
    Label(monsters, "lbMonsterList", QStringLiteral("Triggered monsters (max. 8):"), Right, 0);
    lstMonsterList = new QListWidget(monsters);
    lstMonsterList->setObjectName(QStringLiteral("lstMonsterList"));
    lstMonsterList->setGeometry(Right, 16, 161, 89);
    sbMonsterMonster =
        ObjectButton(monsters, "sbMonsterMonster", QStringLiteral("Place monster"),
                     QStringLiteral("Monster"), ObjectModes::Monster, QRect(Right, 108, 100, 22));
    sbMonsterTrigger = ObjectButton(monsters, "sbMonsterTrigger", QStringLiteral("Place trigger"),
                                    QStringLiteral("Monster trigger"), ObjectModes::MonsterTrigger,
                                    QRect(Right, 132, 100, 22));
    Label(monsters, "lbMonsterTypeList", QStringLiteral("Select monster type:"), Right, 158);
    lstMonsterTypeList = new QListWidget(monsters);
    lstMonsterTypeList->setObjectName(QStringLiteral("lstMonsterTypeList"));
    lstMonsterTypeList->setGeometry(Right, 174, 161, 80);
    connect(lstMonsterTriggerList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillMonsterList(row); });
    // Both monster lists share one handler, which looks at the selected trigger and the selected
    // monster. A double click on a trigger therefore scrolls to the monster chosen in the other
    // list, or to the first slot if none is chosen.
    connect(lstMonsterTriggerList, &QListWidget::itemDoubleClicked, this,
            [this] { lstMonsterListDblClick(); });
    connect(lstMonsterList, &QListWidget::itemDoubleClicked, this,
            [this] { lstMonsterListDblClick(); });

    // Teleports.
    QWidget* teleports = pageAt(1);
    lstTeleportList = MainList(teleports, "lstTeleportList");
    lbTeleportStartPos = new TClickLabel(QStringLiteral("Start at: 0 , 0"), teleports,
                                         [this] { lbTeleportStartPosDblClick(); });
    lbTeleportStartPos->setObjectName(QStringLiteral("lbTeleportStartPos"));
    lbTeleportStartPos->setGeometry(Right, 4, 170, 16);
    sbTeleportStart = ObjectButton(teleports, "sbTeleportStart", QStringLiteral("Set start"),
                                   QStringLiteral("Teleport start"), ObjectModes::TeleportStart,
                                   QRect(Right, 22, 80, 22));
    lbTeleportTargetPos = new TClickLabel(QStringLiteral("Target at: 0 , 0"), teleports,
                                          [this] { lbTeleportTargetPosDblClick(); });
    lbTeleportTargetPos->setObjectName(QStringLiteral("lbTeleportTargetPos"));
    lbTeleportTargetPos->setGeometry(Right, 52, 170, 16);
    sbTeleportTarget = ObjectButton(teleports, "sbTeleportTarget", QStringLiteral("Set target"),
                                    QStringLiteral("Teleport target"), ObjectModes::TeleportTarget,
                                    QRect(Right, 70, 80, 22));
    connect(lstTeleportList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillTeleportDetails(row); });
    connect(lstTeleportList, &QListWidget::itemDoubleClicked, this,
            [this] { lbTeleportStartPosDblClick(); });

    // Switches.
    QWidget* switches = pageAt(2);
    lstSwitchGroupList = MainList(switches, "lstSwitchGroupList");
    Label(switches, "lbSwitchType", QStringLiteral("Switch type:"), Right, 4);
    cbxSwitchType = new QComboBox(switches);
    cbxSwitchType->setObjectName(QStringLiteral("cbxSwitchType"));
    // The item order is the stored value: FillSwitchDetails uses SwitchType directly as the index,
    // so 0 must stay Remove wall and 1 Insert wall.
    cbxSwitchType->addItems({QStringLiteral("Remove wall"), QStringLiteral("Insert wall")});
    cbxSwitchType->setGeometry(Right, 20, 161, 21);
    Label(switches, "lbSwitchList", QStringLiteral("Switches in group (max. 4):"), Right, 46);
    clbSwitchList = new QListWidget(switches);
    clbSwitchList->setObjectName(QStringLiteral("clbSwitchList"));
    clbSwitchList->setGeometry(Right, 62, 161, 65);
    Label(switches, "lbSwitchPlace", QStringLiteral("Place switches:"), Right, 130);
    sbSwitchDown = ObjectButton(switches, "sbSwitchDown", QStringLiteral("Down-state"),
                                QStringLiteral("Switch (down)"), ObjectModes::SwitchDown,
                                QRect(Right, 146, 80, 22));
    sbSwitchUp = ObjectButton(switches, "sbSwitchUp", QStringLiteral("Up-state"),
                              QStringLiteral("Switch (up)"), ObjectModes::SwitchUp,
                              QRect(Right + 81, 146, 80, 22));
    // The Down-state button may have grown to fit its caption, so this one is placed again from
    // its real edge. QRect::right() is left + width - 1: a button at 96 that is 80 wide ends at
    // 175, and 175 + 2 = 177 leaves one free pixel between them.
    sbSwitchUp->move(sbSwitchDown->geometry().right() + 2, sbSwitchUp->y());
    lbSwitchTarget = new TClickLabel(QStringLiteral("Target area: 0 : 0 , 0 : 0"), switches,
                                     [this] { lbSwitchTargetDblClick(); });
    lbSwitchTarget->setObjectName(QStringLiteral("lbSwitchTarget"));
    lbSwitchTarget->setGeometry(Right, 174, 170, 16);
    sbSwitchTarget = ObjectButton(switches, "sbSwitchTarget", QStringLiteral("Set Target area"),
                                  QStringLiteral("Switch target area"),
                                  ObjectModes::SwitchTargetArea, QRect(Right, 192, 110, 22));
    btnSwitchTargetClear = new QPushButton(QStringLiteral("Clear"), switches);
    btnSwitchTargetClear->setObjectName(QStringLiteral("btnSwitchTargetClear"));
    btnSwitchTargetClear->setGeometry(sbSwitchTarget->geometry().right() + 2, 192, 49, 22);
    connect(lstSwitchGroupList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillSwitchDetails(row); });
    connect(lstSwitchGroupList, &QListWidget::itemDoubleClicked, this,
            [this] { lbSwitchTargetDblClick(); });
    // itemChanged also fires when code changes an item, not just on a user's tick, which is why
    // FillSwitchDetails blocks this list's signals while it fills it.
    connect(clbSwitchList, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { clbSwitchListClickCheck(item); });
    connect(clbSwitchList, &QListWidget::itemDoubleClicked, this,
            [this] { clbSwitchListDblClick(); });
    connect(btnSwitchTargetClear, &QPushButton::clicked, this,
            [this] { Guard([this] { btnSwitchTargetClearClick(); }); });

    // Insert wall and remove wall: the same controls on two pages.
    BuildWallPage(pageAt(3), true);
    BuildWallPage(pageAt(4), false);

    // Messages.
    QWidget* messages = pageAt(5);
    lstMessageList = MainList(messages, "lstMessageList");
    lbMessagePosition = new TClickLabel(QStringLiteral("Position: 0 , 0"), messages,
                                        [this] { lbMessagePositionDblClick(); });
    lbMessagePosition->setObjectName(QStringLiteral("lbMessagePosition"));
    lbMessagePosition->setGeometry(Right, 4, 170, 16);
    sbMessagePosition = ObjectButton(messages, "sbMessagePosition", QStringLiteral("Place message"),
                                     QStringLiteral("Place message"), ObjectModes::Message,
                                     QRect(Right, 22, 90, 22));
    mMessageText = new QPlainTextEdit(messages);
    mMessageText->setObjectName(QStringLiteral("mMessageText"));
    mMessageText->setGeometry(Right, 48, 161, 161);
    mMessageText->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(mMessageText, &QPlainTextEdit::textChanged, this, [this] {
        // At most 500 characters, as the memo always held.
        if (mMessageText->toPlainText().size() > 500) {
            // Setting the text emits textChanged again; the blocker keeps this handler from being
            // entered a second time.
            const QSignalBlocker quiet(mMessageText);
            mMessageText->setPlainText(mMessageText->toPlainText().left(500));
        }
    });
    btnMessageTextSave = new QPushButton(QStringLiteral("Save text"), messages);
    btnMessageTextSave->setObjectName(QStringLiteral("btnMessageTextSave"));
    btnMessageTextSave->setGeometry(Right, 212, 80, 22);
    connect(lstMessageList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillMessageDetails(row); });
    connect(lstMessageList, &QListWidget::itemDoubleClicked, this,
            [this] { lbMessagePositionDblClick(); });
    connect(btnMessageTextSave, &QPushButton::clicked, this,
            [this] { Guard([this] { btnMessageTextSaveClick(); }); });

    // Connected only now because QTabWidget emits currentChanged when its first tab is added. The
    // handler reads the default button of each page, and those exist only once all pages are
    // built.
    connect(ObjectTypePages, &QTabWidget::currentChanged, this,
            [this] { Guard([this] { ObjectTypePagesChange(); }); });
    // Starts with the first item button down, so a mode is chosen from the beginning. This needs
    // lbActiveObjectMode, which sbObjectClick writes to.
    sbObjectClick(ItemButtons[0]);
}

// Builds the page for one of the two wall tables. The flag picks the names, captions and modes,
// and the connected lambdas capture it, so that each shared handler knows which table and which
// set of controls it works on.
void TMainWindow::BuildWallPage(QWidget* page, bool insert)
{
    constexpr int Right = 96;
    const char* prefix = insert ? "Insert" : "Remove";
    // Puts the page's prefix into a name: "lst%1TriggerList" becomes lstInsertTriggerList or
    // lstRemoveTriggerList. The result is a temporary byte array, so constData() may be used only
    // within the same expression; the helpers copy the name into a QString before it ends.
    auto name = [prefix](const char* format) {
        return QString::fromLatin1(format).arg(QString::fromLatin1(prefix)).toLatin1();
    };
    QListWidget* list = MainList(page, name("lst%1TriggerList").constData());
    Label(page, name("lb%1KeyType").constData(), QStringLiteral("Required key:"), Right, 4);
    auto* keys = new QComboBox(page);
    keys->setObjectName(QString::fromLatin1(name("cbx%1KeyType")));
    // As with the switch types, the index is the stored value: KeyType 0, 1 and 2 select these
    // entries in this order.
    keys->addItems({QStringLiteral("No key required"), QStringLiteral("Silver key"),
                    QStringLiteral("Gold key")});
    keys->setGeometry(Right, 20, 161, 21);
    QLabel* trigger =
        Label(page, name("lb%1Trigger").constData(), QStringLiteral("Trigger tile: 0"), Right, 46);
    QToolButton* place = ObjectButton(
        page, name("sb%1Trigger").constData(), QStringLiteral("Place trigger"),
        insert ? QStringLiteral("Insert wall trigger") : QStringLiteral("Remove wall trigger"),
        insert ? ObjectModes::InsertWallTrigger : ObjectModes::RemoveWallTrigger,
        QRect(Right, 64, 90, 22));
    auto* target = new TClickLabel(QStringLiteral("Target area: 0 : 0 , 0 : 0"), page,
                                   [this, insert] { WallTargetDblClick(insert); });
    target->setObjectName(QString::fromLatin1(name("lb%1Target")));
    target->setGeometry(Right, 92, 170, 16);
    QToolButton* area = ObjectButton(
        page, name("sb%1Target").constData(), QStringLiteral("Set Target area"),
        insert ? QStringLiteral("Insert wall target") : QStringLiteral("Remove wall target"),
        insert ? ObjectModes::InsertWallTargetArea : ObjectModes::RemoveWallTargetArea,
        QRect(Right, 110, 110, 22));
    auto* clear = new QPushButton(QStringLiteral("Clear"), page);
    clear->setObjectName(QString::fromLatin1(name("btn%1TargetClear")));
    clear->setGeometry(area->geometry().right() + 2, 110, 49, 22);
    connect(list, &QListWidget::currentRowChanged, this,
            [this, insert](int row) { FillWallDetails(insert, row); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, insert] { WallTargetDblClick(insert); });
    connect(clear, &QPushButton::clicked, this,
            [this, insert] { Guard([this, insert] { WallTargetClearClick(insert); }); });
    // The handlers find the controls through InsertWall and RemoveWall when a signal arrives, so
    // storing them after connecting is early enough: the list is still empty and no row can change
    // yet. The values are assigned by position and must keep the member order of TWallControls.
    TWallControls& controls = insert ? InsertWall : RemoveWall;
    controls = {list, keys, trigger, target, place, area, clear};
}

// --- the object buttons -----------------------------------------------------------------------

void TMainWindow::sbObjectClick(QToolButton* sender)
{
    // Qt toggles a checkable button before it emits clicked, so a click on the active button
    // arrives here with the button already unchecked.
    if (sender == ObjectButtonDown) {
        sender->setChecked(true); // the pressed button stays pressed
        return;
    }
    // The buttons lie on several pages with different parents, so keeping just one of them down is
    // done by hand through ObjectButtonDown. setChecked does not emit clicked, so neither call
    // leads back into this method.
    if (ObjectButtonDown)
        ObjectButtonDown->setChecked(false);
    ObjectButtonDown = sender;
    sender->setChecked(true);
    ObjectMode = sender->property("tag").toInt();
    lbActiveObjectMode->setText(sender->toolTip());
    lbActiveObjectMode->adjustSize();
    UpdateCursor();
}

void TMainWindow::ObjectTypePagesChange()
{
    // A list that changed while its tab was hidden still has its changed bit set, so it is rebuilt
    // now that the tab shows.
    RefreshObjectPanel();
    // One default for each tab, in tab order. Opening a tab presses its button, so the mode always
    // changes to something that belongs to the new page.
    QToolButton* defaults[] = {sbMonsterMonster, sbTeleportStart,  sbSwitchDown,
                               InsertWall.Place, RemoveWall.Place, sbMessagePosition};
    const int page = ObjectTypePages->currentIndex();
    if (page >= 0 && page < 6)
        sbObjectClick(defaults[page]);
}

// The list row is only a position, so the type number comes from monsterTypeNumbers_, which
// RefreshObjectPanel fills in step with the list. With no row selected the result is -1, which
// callers must not use as a type.
int TMainWindow::SelectedMonsterType() const
{
    const int row = lstMonsterTypeList->currentRow();
    return row >= 0 && row < static_cast<int>(monsterTypeNumbers_.size())
               ? monsterTypeNumbers_[static_cast<std::size_t>(row)]
               : -1;
}

// --- rebuilding the lists ---------------------------------------------------------------------

void TMainWindow::RefreshObjectPanel()
{
    // Called before the test for the page, so an edit made while another page is showing also
    // schedules the check. The changed bits are not taken in that case and wait until the panel is
    // refreshed with this page open.
    ScheduleLevelCheck();
    if (!IsObjectPage())
        return;
    const TLevelRecords& records = map_.Records();
    if (map_.TakeObjectsChanged(ocStartPosition))
        lbStartPosition->setText(QStringLiteral("Start at: %1 , %2")
                                     .arg(records.Header.StartX)
                                     .arg(records.Header.StartY));
    const int page = ObjectTypePages->currentIndex();
    // A list is rebuilt only while it is on screen; the others keep their bits for later.
    auto take = [&](int onPage, std::uint8_t bit) {
        // The page is compared first on purpose: taking the bit for a hidden list would lose the
        // news that it has to be rebuilt.
        return page == onPage && map_.TakeObjectsChanged(bit) != 0;
    };
    // Rebuild is silent, so the details are filled by this direct call. That also covers an edit
    // that keeps the same row selected but changes what the row contains.
    if (take(0, ocMonsterTriggers))
        FillMonsterList(Rebuild(lstMonsterTriggerList, ToList(MonsterTriggerEntries(records))));
    // The texts and the type numbers are collected in the same loop, so row n of the list belongs
    // to entry n of monsterTypeNumbers_. SelectedMonsterType depends on the two staying in step.
    if (take(0, ocMonsterTypes)) {
        QStringList texts;
        monsterTypeNumbers_.clear();
        for (const TMonsterTypeEntry& entry : MonsterTypeEntries(records, archive_)) {
            texts << QString::fromStdString(entry.Text);
            monsterTypeNumbers_.push_back(entry.Type);
        }
        Rebuild(lstMonsterTypeList, texts);
    }
    if (take(1, ocTeleports))
        FillTeleportDetails(Rebuild(lstTeleportList, ToList(TeleportEntries(records))));
    if (take(2, ocSwitchGroups))
        FillSwitchDetails(Rebuild(lstSwitchGroupList, ToList(SwitchGroupEntries(records))));
    if (take(3, ocInsertWalls))
        FillWallDetails(true,
                        Rebuild(InsertWall.List, ToList(WallTriggerEntries(records.InsertWalls))));
    if (take(4, ocRemoveWalls))
        FillWallDetails(false,
                        Rebuild(RemoveWall.List, ToList(WallTriggerEntries(records.RemoveWalls))));
    if (take(5, ocMessages))
        FillMessageDetails(Rebuild(lstMessageList, ToList(MessageEntries(records))));
}

void TMainWindow::FillMonsterList(int trigger)
{
    // Cleared before the test, so the monsters of the previous trigger do not stay visible when no
    // trigger is selected.
    lstMonsterList->clear();
    if (trigger < 0)
        return;
    lstMonsterList->addItems(ToList(MonsterListEntries(map_.Records(), trigger, archive_)));
}

void TMainWindow::FillTeleportDetails(int teleport)
{
    // The table is read for rows 0 to 9 only. With any other row, such as -1 for no selection, the
    // labels keep their last texts.
    if (teleport < 0 || teleport >= 10)
        return;
    const TTeleport& entry = map_.Records().Teleports[static_cast<std::size_t>(teleport)];
    lbTeleportStartPos->setText(QStringLiteral("Start at: ") +
                                QString::fromStdString(PositionText(entry.StartPos)));
    lbTeleportTargetPos->setText(QStringLiteral("Target at: ") +
                                 QString::fromStdString(PositionText(entry.TargetPos)));
}

void TMainWindow::FillSwitchDetails(int group)
{
    // Adding an item and setting its check state would emit itemChanged, and
    // clbSwitchListClickCheck would then write switch states to the map merely because the group
    // is being displayed.
    const QSignalBlocker quiet(clbSwitchList);
    clbSwitchList->clear();
    if (group < 0 || group >= 23)
        return;
    const TSwitchGroup& switches = map_.Records().SwitchGroups[static_cast<std::size_t>(group)];
    // Only 0 and 1 have an entry in the combo box. Any other stored value selects -1 and shows it
    // blank instead of naming a wrong type.
    cbxSwitchType->setCurrentIndex(switches.SwitchType < 2 ? switches.SwitchType : -1);
    for (const TSwitchEntry& entry : SwitchEntries(map_.Records(), map_.Cells(), group)) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), clbSwitchList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    lbSwitchTarget->setText(QStringLiteral("Target area: ") +
                            QString::fromStdString(AreaText(switches.TargetX1, switches.TargetY1,
                                                            switches.TargetX2, switches.TargetY2)));
}

void TMainWindow::FillWallDetails(bool insert, int trigger)
{
    if (trigger < 0 || trigger >= 25)
        return;
    const auto& table = insert ? map_.Records().InsertWalls : map_.Records().RemoveWalls;
    const TWallTrigger& wall = table[static_cast<std::size_t>(trigger)];
    const TWallControls& controls = insert ? InsertWall : RemoveWall;
    // KeyType values above 2 have no entry, so the box is left blank for them.
    controls.KeyType->setCurrentIndex(wall.KeyType < 3 ? wall.KeyType : -1);
    controls.Trigger->setText(QStringLiteral("Trigger tile: %1").arg(wall.TriggerTile));
    controls.Target->setText(QString::fromStdString(WallTargetText(wall)));
}

void TMainWindow::FillMessageDetails(int message)
{
    if (message < 0 || message >= 10)
        return;
    const TMessage& entry = map_.Records().Messages[static_cast<std::size_t>(message)];
    lbMessagePosition->setText(QStringLiteral("Position: %1 , %2").arg(entry.X).arg(entry.Y));
    // The lines are joined with the same character that btnMessageTextSaveClick splits at. Signals
    // are not blocked here, so the 500-character limit applies to a loaded text too.
    mMessageText->setPlainText(ToList(MessageTextLines(entry)).join(u'\n'));
}

// --- edits made in the panel ------------------------------------------------------------------

void TMainWindow::clbSwitchListClickCheck(QListWidgetItem* item)
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0 || !item)
        return;
    // The entry's slot: the n-th listed switch is the n-th used slot of the group.
    const int row = clbSwitchList->row(item);
    const auto& positions = map_.Records().SwitchGroups[static_cast<std::size_t>(group)].SwitchPos;
    int slot = -1;
    // listed counts used slots only, because the increment is skipped when a slot is free. With
    // slots free, used, free, used and row 1, slot 1 is compared as entry 0 and slot 3 as entry 1,
    // so slot becomes 3.
    for (int n = 0, listed = 0; n < 4; ++n)
        if (positions[static_cast<std::size_t>(n)] != FreeSlot && listed++ == row)
            slot = n;
    if (slot < 0)
        return;
    // Makes the ticked switch the current one, which is the row clbSwitchListDblClick reads.
    clbSwitchList->setCurrentItem(item);
    map_.SetSwitchState(group, slot, item->checkState() == Qt::Checked ? 1 : 0);
    RedrawMap();
}

void TMainWindow::btnMessageTextSaveClick()
{
    const int message = lstMessageList->currentRow();
    if (message < 0)
        return;
    // split keeps empty parts, so blank lines survive and an empty editor passes one empty line.
    // The map gets UTF-8 from toStdString.
    std::vector<std::string> lines;
    for (const QString& line : mMessageText->toPlainText().split(u'\n'))
        lines.push_back(line.toStdString());
    map_.SetMessageText(message, lines);
    RefreshObjectPanel();
}

void TMainWindow::btnSwitchTargetClearClick()
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0)
        return;
    // A switch group's target is cleared to zeros, unlike a wall trigger's, which is set to
    // FreeSlot.
    map_.SetSwitchTarget(group, 0, 0, 0, 0, 0);
    RefreshObjectPanel();
    RedrawMap();
}

void TMainWindow::WallTargetClearClick(bool insert)
{
    const int trigger = (insert ? InsertWall : RemoveWall).List->currentRow();
    if (trigger < 0)
        return;
    // FreeSlot in all four coordinates means that there is no target; WallTargetDblClick tests for
    // it before scrolling.
    if (insert)
        map_.SetInsertWallTarget(trigger, FreeSlot, FreeSlot, FreeSlot, FreeSlot);
    else
        map_.SetRemoveWallTarget(trigger, FreeSlot, FreeSlot, FreeSlot, FreeSlot);
    RefreshObjectPanel();
    RedrawMap();
}

// --- scrolling to an object -------------------------------------------------------------------

// Monsters, teleports and switches store their cell as y * 240 + x.
void TMainWindow::CenterViewOnPosition(int position)
{
    // MapWidth has to be the factor used when the position was stored. With 240, position 1207
    // gives x = 1207 % 240 = 7 and y = 1207 / 240 = 5.
    CenterViewOn(position % MapWidth, position / MapWidth);
}

void TMainWindow::lstMonsterListDblClick()
{
    const int trigger = lstMonsterTriggerList->currentRow();
    if (trigger < 0)
        return;
    // No selected monster counts as slot 0, and the limit of 7 below keeps the index inside the
    // eight slots of a trigger.
    const int slot = std::max(lstMonsterList->currentRow(), 0);
    const int position = map_.Records()
                             .MonsterTriggers[static_cast<std::size_t>(trigger)]
                             .MonsterPos[static_cast<std::size_t>(std::min(slot, 7))];
    CenterViewOnPosition(position);
}

void TMainWindow::lbTeleportStartPosDblClick()
{
    const int teleport = lstTeleportList->currentRow();
    if (teleport < 0)
        return;
    const int position = map_.Records().Teleports[static_cast<std::size_t>(teleport)].StartPos;
    CenterViewOnPosition(position);
}

void TMainWindow::lbTeleportTargetPosDblClick()
{
    const int teleport = lstTeleportList->currentRow();
    if (teleport < 0)
        return;
    const int position = map_.Records().Teleports[static_cast<std::size_t>(teleport)].TargetPos;
    CenterViewOnPosition(position);
}

void TMainWindow::lbSwitchTargetDblClick()
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0)
        return;
    const TSwitchGroup& entry = map_.Records().SwitchGroups[static_cast<std::size_t>(group)];
    // Centres on the middle of the area, rounded down by the integer division: columns 10 to 15
    // give (10 + 15) / 2 = 12.
    CenterViewOn((entry.TargetX1 + entry.TargetX2) / 2, (entry.TargetY1 + entry.TargetY2) / 2);
}

void TMainWindow::clbSwitchListDblClick()
{
    const int group = lstSwitchGroupList->currentRow();
    if (group < 0)
        return;
    const int slot = std::min(std::max(clbSwitchList->currentRow(), 0), 3);
    const int position = map_.Records()
                             .SwitchGroups[static_cast<std::size_t>(group)]
                             .SwitchPos[static_cast<std::size_t>(slot)];
    CenterViewOnPosition(position);
}

void TMainWindow::WallTargetDblClick(bool insert)
{
    const int trigger = (insert ? InsertWall : RemoveWall).List->currentRow();
    if (trigger < 0)
        return;
    const auto& table = insert ? map_.Records().InsertWalls : map_.Records().RemoveWalls;
    const TWallTrigger& wall = table[static_cast<std::size_t>(trigger)];
    // Testing one coordinate is enough for a target removed with Clear, since WallTargetClearClick
    // sets all four together. Without the test the view would scroll to a cell worked out from the
    // marker value.
    if (wall.TargetX1 != FreeSlot)
        CenterViewOn((wall.TargetX1 + wall.TargetX2) / 2, (wall.TargetY1 + wall.TargetY2) / 2);
}

void TMainWindow::lbMessagePositionDblClick()
{
    const int message = lstMessageList->currentRow();
    if (message < 0)
        return;
    const TMessage& entry = map_.Records().Messages[static_cast<std::size_t>(message)];
    // A message whose X is FreeSlot has no place on the map, so the view stays where it is.
    if (entry.X != FreeSlot)
        CenterViewOn(entry.X, entry.Y);
}

// --- item glyphs ------------------------------------------------------------------------------

void TMainWindow::DrawItemGlyphs()
{
    // Button i shows tile ItemTiles[i], so the item tiles must follow the same order as the
    // buttons and their modes.
    for (std::size_t i = 0; i < ItemButtons.size(); ++i) {
        TBitmap32 glyph(32, 32);
        DrawTileAt(glyph, tileset_.Image, tileset_.ItemTiles[i], 0, 0);
        // This QImage only wraps the glyph's pixels and does not own them. QImage expects the line
        // length in bytes, hence the stride times 4 for 32-bit pixels.
        const QImage image(reinterpret_cast<const uchar*>(glyph.Row(0)), 32, 32,
                           static_cast<qsizetype>(glyph.Stride()) * 4, QImage::Format_RGB32);
        // The deep copy gives the icon pixels of its own, because the glyph's memory goes away at
        // the end of each pass.
        ItemButtons[i]->setIcon(QIcon(QPixmap::fromImage(image.copy())));
    }
}
