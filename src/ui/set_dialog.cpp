/*
 * Builds one fixed-size dialog with four panels laid over each other; Execute shows the one for
 * the requested mode and runs the dialog modally. Map size and shift are carried out from here
 * through the host once OK has closed the dialog, while for levels and tilesets the selected row
 * is read after Execute returns. Button clicks, double clicks in the lists and filtered key
 * presses all end in BtnOKClick or BtnCancelClick, which close the dialog with 1 or 2. FillLists
 * has to run before there is a selection, since both lists start empty.
 */
#include "ui/set_dialog.h"

#include "game/archive.h"
#include "ui/dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

namespace {

// The label sits 3 pixels below the given top, so a row at 16 puts it at y 19. It is sized to its
// text at once because KeepRightOf reads its right edge.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top + 3);
    label->adjustSize();
    return label;
}

// Moves a control right of its label when the face makes the label wider than the design.
void KeepRightOf(QWidget* control, const QLabel* label)
{
    // QRect::right() is the last pixel inside the label: one at 16 that is 70 wide ends at 85, so
    // a control at 80 moves to 93. A shorter label leaves the control where it is.
    const int left = std::max(control->x(), label->geometry().right() + 8);
    control->move(left, control->y());
}

// The spin box starts with Qt's own range of 0 to 99; the constructor sets the real range before
// any value.
QSpinBox* MakeSpin(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setGeometry(left, top, width, 21);
    return spin;
}

// The panel needs its geometry first, as the list copies its size. A panel resized later does not
// take the list along: FitListsToNames resizes both.
QListWidget* MakeList(QWidget* panel, const QString& name, int columns)
{
    auto* list = new QListWidget(panel);
    list->setObjectName(name);
    list->setGeometry(0, 0, panel->width(), panel->height());
    // Entries run down the columns, as a multi-column list box shows them.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // Whole pixels: 177 / 4 gives 44 for the levels and 177 / 2 gives 88 for the tilesets.
    // FitListsToNames takes this as the least column width.
    list->setGridSize(QSize(panel->width() / columns, 15));
    return list;
}

} // namespace

// Creates every control once and leaves all four panels hidden. The widgets belong to the dialog
// through their Qt parents, so the member pointers stay valid as long as the dialog lives.
TSetDialog::TSetDialog(QWidget* parent, ISetDialogHost& host, IDialogs& dialogs)
    : QDialog(parent), host_(host), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("SetDialog"));
    setWindowTitle(QStringLiteral("SetDialog"));
    setFixedSize(176, 159);
    // Set before the labels exist, because MakeLabel measures each one with the font it inherits
    // from here.
    if (parent)
        setFont(parent->font()); // a window of its own does not take the main window's face

    SetMapSize_Menu = new QWidget(this);
    SetMapSize_Menu->setObjectName(QStringLiteral("SetMapSize_Menu"));
    SetMapSize_Menu->setGeometry(0, 0, 177, 97);
    const QLabel* widthLabel = MakeLabel(SetMapSize_Menu, QStringLiteral("Map width"), 16, 16);
    SetMapSize_Width = MakeSpin(SetMapSize_Menu, QStringLiteral("SetMapSize_Width"), 80, 16, 81);
    const QLabel* heightLabel = MakeLabel(SetMapSize_Menu, QStringLiteral("Map height"), 16, 48);
    SetMapSize_Height = MakeSpin(SetMapSize_Menu, QStringLiteral("SetMapSize_Height"), 80, 48, 81);
    // Both boxes are checked against both labels, so they stay in one column whichever caption is
    // wider.
    for (QSpinBox* spin : {SetMapSize_Width, SetMapSize_Height}) {
        KeepRightOf(spin, widthLabel);
        KeepRightOf(spin, heightLabel);
    }
    // Lower and upper bound are equal, so the values Execute sets are clamped: the boxes read 240
    // and 60 whatever the host reports.
    SetMapSize_Width->setRange(240, 240);
    SetMapSize_Height->setRange(60, 60);
    for (QSpinBox* spin : {SetMapSize_Width, SetMapSize_Height}) {
        spin->setSingleStep(2);
        spin->setEnabled(false);
    }

    ShiftMap_Menu = new QWidget(this);
    ShiftMap_Menu->setObjectName(QStringLiteral("ShiftMap_Menu"));
    ShiftMap_Menu->setGeometry(0, 0, 177, 97);
    // Each row holds the address of a member pointer, so the loop can create the button and store
    // it in the right member. The buttons share a parent, which makes Qt keep at most one of them
    // checked.
    const struct
    {
        QRadioButton** button;
        const char* name;
        const char* caption;
        int left, top;
        TShiftDirection direction;
    } directions[] = {
        {&ShiftMap_RbLeft, "ShiftMap_RbLeft", "Left", 96, 8, TShiftDirection::Left},
        {&ShiftMap_RbUp, "ShiftMap_RbUp", "Up", 32, 8, TShiftDirection::Up},
        {&ShiftMap_RbRight, "ShiftMap_RbRight", "Right", 96, 32, TShiftDirection::Right},
        {&ShiftMap_RbDown, "ShiftMap_RbDown", "Down", 32, 32, TShiftDirection::Down}};
    for (const auto& each : directions) {
        auto* button = new QRadioButton(QString::fromLatin1(each.caption), ShiftMap_Menu);
        button->setObjectName(QString::fromLatin1(each.name));
        button->move(each.left, each.top);
        // Copied for the lambda, which outlives the table. No button is checked at the start, so
        // ShiftDirection stays empty until the first click.
        const TShiftDirection direction = each.direction;
        connect(button, &QRadioButton::clicked, this,
                [this, direction] { ShiftMap_SelectDirection(direction); });
        *each.button = button;
    }
    const QLabel* countLabel = MakeLabel(ShiftMap_Menu, QStringLiteral("Tiles count:"), 16, 64);
    ShiftMap_NumTiles = MakeSpin(ShiftMap_Menu, QStringLiteral("ShiftMap_NumTiles"), 80, 64, 73);
    KeepRightOf(ShiftMap_NumTiles, countLabel);
    // Zero is allowed and goes to the host as it is.
    ShiftMap_NumTiles->setRange(0, 128);
    ShiftMap_NumTiles->setValue(1);

    LevelSelection_Menu = new QWidget(this);
    LevelSelection_Menu->setObjectName(QStringLiteral("LevelSelection_Menu"));
    LevelSelection_Menu->setGeometry(0, 0, 177, 121);
    LevelSelection_List = MakeList(LevelSelection_Menu, QStringLiteral("LevelSelection_List"), 4);
    TilesetSelection_Menu = new QWidget(this);
    TilesetSelection_Menu->setObjectName(QStringLiteral("TilesetSelection_Menu"));
    TilesetSelection_Menu->setGeometry(0, 0, 177, 109);
    TilesetSelection_List =
        MakeList(TilesetSelection_Menu, QStringLiteral("TilesetSelection_List"), 2);
    for (QListWidget* list : {LevelSelection_List, TilesetSelection_List})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { BtnOKClick(); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setGeometry(8, 128, 75, 25);
    connect(ok, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setGeometry(96, 128, 75, 25);
    connect(cancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    for (QWidget* panel :
         {SetMapSize_Menu, ShiftMap_Menu, LevelSelection_Menu, TilesetSelection_Menu})
        panel->hide();
    // Comes last because findChildren finds only what exists already; a control added below this
    // point would keep Enter and Escape to itself. The search is recursive, so the edit fields
    // inside the spin boxes are covered too.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Entries are added in the archive's order and not sorted, so a row number is also the index into
// Levels or Tilesets.
void TSetDialog::FillLists(const TArchive& archive)
{
    // Filled afresh: another game folder brings other levels and tilesets.
    LevelSelection_List->clear();
    TilesetSelection_List->clear();
    for (const TLevelInfo& level : archive.Levels)
        LevelSelection_List->addItem(QString::fromStdString(level.Name));
    for (const TTilesetInfo& tileset : archive.Tilesets)
        TilesetSelection_List->addItem(QString::fromStdString(tileset.Name));
    // Clearing dropped the old selection, so the first row becomes current. An empty list gets
    // none, which SelectedLevel and SelectedTileset report as -1.
    for (QListWidget* list : {LevelSelection_List, TilesetSelection_List})
        if (list->count() > 0)
            list->setCurrentRow(0);
    FitListsToNames();
}

void TSetDialog::FitListsToNames()
{
    // Every name is read in full: its column is as wide as the longest name, and the dialog
    // grows to hold the columns the list needs. The full name is also the entry's hint.
    int dialogWidth = 176;
    for (QListWidget* list : {LevelSelection_List, TilesetSelection_List}) {
        const int rows = std::max(1, list->height() / list->gridSize().height());
        // Division rounded up: with 8 rows, 20 names give (20 + 7) / 8 = 3 columns. The lower
        // bound of 1 on both counts avoids a division by zero and keeps a column for an empty
        // list.
        const int columns = std::max(1, (list->count() + rows - 1) / rows);
        // Starts from the present width, so a later fill can widen the columns but not narrow
        // them.
        int widest = list->gridSize().width();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            item->setToolTip(item->text());
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(item->text()) + 12);
        }
        list->setGridSize(QSize(widest, list->gridSize().height()));
        const int needed = columns * widest + 2 * list->frameWidth();
        // Three columns of 90 pixels and a frame of 1 need 272, so a panel of 177 grows to that.
        // The panel goes first, since the list then takes its size.
        list->parentWidget()->resize(std::max(list->parentWidget()->width(), needed),
                                     list->parentWidget()->height());
        list->resize(list->parentWidget()->size());
        dialogWidth = std::max(dialogWidth, list->parentWidget()->width());
    }
    // Wide enough for the longest title too: a title bar cuts what does not fit.
    const QString titles[] = {QStringLiteral("Set map size"), QStringLiteral("Shift map"),
                              QStringLiteral("Select level"), QStringLiteral("Select Tileset")};
    // Leaves 120 pixels beside the text for the rest of the title bar: a title 70 pixels wide asks
    // for a dialog of 190.
    for (const QString& title : titles)
        dialogWidth = std::max(dialogWidth, fontMetrics().horizontalAdvance(title) + 120);
    setFixedSize(dialogWidth, height());
}

// The return value is what RunModal hands back for the closed dialog. Mode keeps its value
// afterwards, and BtnOKClick depends on it while the dialog is open.
int TSetDialog::Execute(TMode mode)
{
    // The panel of the last use is still marked as shown, and the panels cover each other.
    for (QWidget* panel :
         {SetMapSize_Menu, ShiftMap_Menu, LevelSelection_Menu, TilesetSelection_Menu})
        panel->hide();
    Mode = mode;
    switch (mode) {
    case TMode::MapSize:
        setWindowTitle(QStringLiteral("Set map size"));
        // Read from the host at each use, unlike the shift count, which stays as the user left it.
        SetMapSize_Width->setValue(host_.LevelWidth());
        SetMapSize_Height->setValue(host_.LevelHeight());
        SetMapSize_Menu->show();
        break;
    case TMode::Shift:
        ShiftMap_Menu->show();
        setWindowTitle(QStringLiteral("Shift map"));
        // The dialog is not on screen yet; Qt remembers the request and gives the control the
        // focus when it appears.
        ShiftMap_NumTiles->setFocus();
        break;
    case TMode::Level:
        LevelSelection_Menu->show();
        setWindowTitle(QStringLiteral("Select level"));
        LevelSelection_List->setFocus();
        break;
    case TMode::Tileset:
        TilesetSelection_Menu->show();
        setWindowTitle(QStringLiteral("Select Tileset"));
        TilesetSelection_List->setFocus();
        break;
    case TMode::None:
        break;
    }
    // Clears the 1 or 2 left by the last use before the dialog runs again.
    setResult(0);
    PlaceOverOwner(*this);
    return dialogs_.RunModal(*this);
}

// The current row changes as the user moves through the list, even if Cancel follows, so it counts
// as a choice only when Execute returned 1.
int TSetDialog::SelectedLevel() const
{
    return LevelSelection_List->count() > 0 ? LevelSelection_List->currentRow() : -1;
}

int TSetDialog::SelectedTileset() const
{
    return TilesetSelection_List->count() > 0 ? TilesetSelection_List->currentRow() : -1;
}

void TSetDialog::BtnOKClick()
{
    switch (Mode) {
    case TMode::MapSize: {
        const int width = SetMapSize_Width->value(), height = SetMapSize_Height->value();
        // Returning without done keeps the dialog open behind the message, so the values can be
        // changed.
        if (width % 2 != 0 || height % 2 != 0) {
            dialogs_.Message(this, QStringLiteral("Map size must be even."),
                             QStringLiteral("ZarboEditor"), TMessageIcon::None, TButtons::Ok);
            return;
        }
        // The dialog is closed before the host starts to change the map. Both values were read
        // above.
        done(1);
        host_.ApplyMapSize(width, height);
        return;
    }
    case TMode::Shift:
        if (!ShiftDirection)
            return; // no direction chosen yet: the dialog stays open
        done(1);
        // done only hides the dialog, so the spin box can still be read here.
        host_.ApplyShift(*ShiftDirection, ShiftMap_NumTiles->value());
        return;
    // Levels and tilesets need no work here: the result 1 tells the caller to read the selected
    // row.
    default:
        done(1);
        return;
    }
}

void TSetDialog::BtnCancelClick()
{
    // 2 and not QDialog's usual 0, which Execute uses to mean that no result is set yet.
    done(2);
}

// QDialog itself would finish with 0 here. done does not call reject, so this cannot run in a
// circle.
void TSetDialog::reject()
{
    BtnCancelClick();
}

void TSetDialog::ShiftMap_SelectDirection(TShiftDirection direction)
{
    ShiftDirection = direction;
}

// Returning true ends the key's handling: neither the focused control nor QDialog's default button
// sees it, so OK runs once per key press. Enter therefore means OK even while Cancel has the
// focus.
bool TSetDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnOKClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            BtnCancelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
