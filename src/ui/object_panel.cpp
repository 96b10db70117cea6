// The Objects page: its controls, the object buttons and what the middle button picks up.
#include "ui/object_panel.h"

#include "editor/keyboard.h"
#include "level/map.h"
#include "render/block_image.h"
#include "tiles/tileset.h"
#include "ui/looks.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Where the object pages lie on the Objects page: two rows of buttons that choose the page,
// then the page, whose own tab bar is hidden.
constexpr int ChoosersTop = 146;
// This is the row pitch, not the button height: BuildPages makes each chooser one pixel smaller
// than its cell both ways, so neighbours keep a gap.
constexpr int ChooserHeight = 22;
// Three choosers share a row, so they span 3 * 92 = 276 pixels, the width the page widget is first
// given.
constexpr int PageChooserWidth = 92;
// 146 + 2 * 22 = 190. resizeEvent measures the height left for the pages from here, so a third row
// of choosers would need the factor changed.
constexpr int PagesTop = ChoosersTop + 2 * ChooserHeight;
// A label that answers a double click (the position labels scroll the map to their object).
class TClickLabel : public QLabel
{
public:
    // The handler is called without a check, so it must not be empty. The parent may be null where
    // TPageColumn::Add sets it afterwards.
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> onDoubleClick)
        : QLabel(text, parent), onDoubleClick_(std::move(onDoubleClick))
    {}

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { onDoubleClick_(); }

private:
    std::function<void()> onDoubleClick_;
};

// A page's main list: as wide as its widest entry can be, in the font it shows (which the
// window sets after the list is made), so every entry reads whole.
class TObjectList : public QListWidget
{
public:
    // The string is a sample that only sets the width; it is never shown as an entry. An entry
    // wider than it would be cut, so it has to change with the entry format.
    explicit TObjectList(const char* widestEntry) : widest_(QString::fromLatin1(widestEntry))
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Fixed makes the layout take the width from sizeHint exactly; Ignored lets the page
        // decide the height, down to the minimum set below.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        setMinimumHeight(120); // a few rows at least
    }
    // Worked out anew on each call, because a width stored in the constructor would belong to the
    // font the list had before the window set its own.
    QSize sizeHint() const override
    {
        // The sample text, room for the vertical scroll bar whether or not it shows, the frame on
        // both sides and 8 pixels to spare.
        return {fontMetrics().horizontalAdvance(widest_) +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth() + 8,
                QListWidget::sizeHint().height()};
    }
    // The minimum width equals the wanted one, so a narrow page squeezes the column beside the
    // list and not the list.
    QSize minimumSizeHint() const override { return {sizeHint().width(), minimumHeight()}; }

private:
    QString widest_;
};

// An object page: its main list at the left edge, as tall as the page and as wide as its
// widest entry (number and marks included), so every entry reads whole; the other controls in
// a column to its right, their labels wrapping where the column is narrow. A page never gets
// smaller than its controls need: its scroll area scrolls instead.
class TPageColumn
{
public:
    // A short-lived helper: the page owns the layouts and widgets made through it, so they outlive
    // this object. The column layout has no owner until MainList puts it into the row.
    explicit TPageColumn(QWidget* page) : page_(page)
    {
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row_ = row;
        column_ = new QVBoxLayout;
        column_->setContentsMargins(0, 2, 2, 2);
        column_->setSpacing(2);
    }
    QWidget* Page() const { return page_; }

    // Call this once for each page, before the other controls. It also hangs the column into the
    // row, and without that the column's widgets would belong to the page but get no place on it.
    QListWidget* MainList(const char* name, const char* widestEntry)
    {
        auto* list = new TObjectList(widestEntry);
        list->setParent(page_);
        list->setObjectName(QString::fromLatin1(name));
        row_->addWidget(list);
        // Stretch 1 gives the column all the width the list does not take.
        row_->addLayout(column_, 1);
        return list;
    }
    // Takes a widget made without a parent and hands it to the page. With stretch 0 it keeps its
    // own height; widgets with a stretch share the height left over. The type is kept, so a caller
    // can store the result directly.
    template <typename T> T* Add(T* widget, int stretch = 0)
    {
        widget->setParent(page_);
        column_->addWidget(widget, stretch);
        return widget;
    }
    QLabel* Label(const char* name, const QString& text)
    {
        auto* label = Add(new QLabel(text));
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        return label;
    }
    // Widgets side by side in the column, at their own widths (one a row where the column is
    // too narrow for two).
    void Row(std::initializer_list<QWidget*> widgets)
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        for (QWidget* widget : widgets) {
            // The object buttons already belong to the page and are unaffected; the plain push
            // buttons come without a parent and get their owner here.
            widget->setParent(page_);
            row->addWidget(widget);
        }
        // Takes up the rest of the row, so the widgets stay at the left and are not spread out.
        row->addStretch(1);
        column_->addLayout(row);
    }
    // Pushes the controls to the top. Pages with a stretching list or text box leave this out,
    // since the empty space would compete with it for height.
    void End() { column_->addStretch(1); }

private:
    QWidget* page_;
    QHBoxLayout* row_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The labels start at 140, so a width of 136 brings them to 276, the first width of the pages
    // below.
    label->setGeometry(left, top, 136, label->sizeHint().height());
    return label;
}

} // namespace

// The five references are kept for the panel's life, so what they refer to must outlive it. The
// host must be ready for calls already: building ends with ChooseMode(0), which sets the state's
// mode and calls ObjectModeChosen before this constructor returns.
TObjectPanel::TObjectPanel(TMap& map, const TArchive& archive, const TTileset& tileset,
                           TEditingState& state, IObjectPanelHost& host)
    : map_(map), archive_(archive), tileset_(tileset), state_(state), host_(host)
{
    setObjectName(QStringLiteral("LrPageObject"));
    BuildPages();
}

// Makes a button and registers it as the one for the mode in tag. The hint doubles as the mode's
// name, because ChooseMode copies the tool tip into the label of the active mode.
QToolButton* TObjectPanel::ObjectButton(QWidget* parent, const char* name, const QString& caption,
                                        const QString& hint, int tag, QRect place)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    if (!place.isNull()) // the panel's fixed buttons; a page's sit in its column
        button->setGeometry(place);
    else
        button->setMinimumHeight(22);
    button->setProperty("tag", tag);
    // Connected to clicked, which setChecked does not emit, so ChooseMode can set all the buttons
    // without calling itself again.
    connect(button, &QToolButton::clicked, this,
            [this, tag] { host_.Guard([this, tag] { ChooseMode(tag); }); });
    // ButtonFor and ChooseMode work through this list; a button left out of it could neither be
    // found by its mode nor be released when another is chosen.
    objectButtons_.push_back(button);
    return button;
}

// The order matters: the controls come first, then the page change that refreshes them is
// connected, and the first mode is chosen last.
void TObjectPanel::BuildPages()
{
    QWidget* page = this;
    // The item's index is also its tag, so object modes 0 to 13 mean the items and index ItemInfo
    // directly.
    for (int i = 0; i < 14; ++i) {
        // Six buttons to a row at a pitch of 44 pixels: item 8 is in column 2 of row 1, at 4 + 88
        // = 92 and 8 + 44 = 52. The name is passed with its length, so it need not end in a zero
        // byte.
        itemButtons_[static_cast<std::size_t>(i)] = ObjectButton(
            page, "ItemButton", QString(),
            QString::fromLatin1(
                ItemInfo[static_cast<std::size_t>(i)].Name.data(),
                static_cast<qsizetype>(ItemInfo[static_cast<std::size_t>(i)].Name.size())),
            i, QRect(4 + 44 * (i % 6), 8 + 44 * (i / 6), 40, 40));
        // Replaces the shared name given above, so each button can be found by its own:
        // ItemButtons0 to ItemButtons13.
        itemButtons_[static_cast<std::size_t>(i)]->setObjectName(
            QStringLiteral("ItemButtons%1").arg(i));
        // The same size as the bitmaps DrawItemGlyphs makes, so the tiles are shown unscaled.
        itemButtons_[static_cast<std::size_t>(i)]->setIconSize(QSize(32, 32));
    }
    // Takes the next free cell of the item grid, column 2 of row 2: 4 + 88 = 92 across and 8 + 88
    // = 96 down.
    sbStartPosition = ObjectButton(page, "sbStartPosition", QStringLiteral("Start"),
                                   QStringLiteral("Start Position"), ObjectModes::StartPosition,
                                   QRect(92, 96, 40, 40));
    lbActiveObjectMode = PanelLabel(page, "lbActiveObjectMode", QStringLiteral("None"), 140, 100);
    lbActiveObjectMode->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbStartPosition =
        PanelLabel(page, "lbStartPosition", QStringLiteral("Start at: 0 , 0"), 140, 120);

    ObjectTypePages = new QTabWidget(page);
    ObjectTypePages->setObjectName(QStringLiteral("ObjectTypePages"));
    // Only a starting size; resizeEvent fits the pages to the panel.
    ObjectTypePages->setGeometry(0, PagesTop, 276, 300);
    // Each row holds the page's object name, its caption and its chooser's object name. The rows
    // must keep the order of TObjectPage, whose values are used as tab indexes, and of the default
    // modes in ObjectPageChanged.
    const char* const pages[][3] = {{"OTPageMonsters", "Monsters", "tabMonsters"},
                                    {"OTPageTeleports", "Teleports", "tabTeleports"},
                                    {"OTPageSwitches", "Switches", "tabSwitches"},
                                    {"OTPageInsertWall", "Insert wall", "tabInsertWall"},
                                    {"OTPageRemoveWall", "Remove wall", "tabRemoveWall"},
                                    {"OTPageMessages", "Messages", "tabMessages"}};
    // Six captions do not fit one row of tabs in the panel's width: the pages are chosen by two
    // rows of buttons instead, every one always in view.
    ObjectTypePages->tabBar()->hide();
    // A button group is exclusive by default, so checking one chooser releases the others. The ids
    // are the page indexes, which lets idClicked drive the tabs directly.
    auto* choosers = new QButtonGroup(this);
    for (int index = 0; index < ObjectPageCount; ++index) {
        const auto& each = pages[index];
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(each[0]));
        // In a short window a page scrolls rather than hiding its lower controls.
        auto* scroller = new QScrollArea;
        scroller->setObjectName(QString::fromLatin1(each[0]) + QStringLiteral("Scroller"));
        scroller->setFrameShape(QFrame::NoFrame);
        // The page follows the size of the view but stops at its own minimum, where the scroll
        // bars take over.
        scroller->setWidgetResizable(true);
        scroller->setWidget(widget);
        ObjectTypePages->addTab(scroller, QString::fromLatin1(each[1]));
        // The inner page is kept, not the scroll area that is the actual tab, because the controls
        // are laid out in it.
        pages_[static_cast<std::size_t>(index)] = widget;
        auto* chooser = new QToolButton(page);
        chooser->setObjectName(QString::fromLatin1(each[2]));
        chooser->setText(QString::fromLatin1(each[1]));
        chooser->setToolTip(QString::fromLatin1(each[1]) +
                            QStringLiteral(" (Ctrl+PageUp, Ctrl+PageDown)"));
        chooser->setCheckable(true);
        chooser->setStyleSheet(ToggleButtonLook());
        // Page 4 falls in column 1 of row 1: 92 across and 146 + 22 = 168 down, 91 by 21 pixels.
        chooser->setGeometry(PageChooserWidth * (index % 3),
                             ChoosersTop + ChooserHeight * (index / 3), PageChooserWidth - 1,
                             ChooserHeight - 1);
        chooser->setChecked(index == 0);
        choosers->addButton(chooser, index);
    }
    connect(choosers, &QButtonGroup::idClicked, ObjectTypePages, &QTabWidget::setCurrentIndex);
    // The way back, for page changes made by the keyboard or by a pick. It cannot loop, since
    // setChecked does not raise idClicked.
    connect(ObjectTypePages, &QTabWidget::currentChanged, choosers, [choosers](int index) {
        // There is no button for index -1, which the tab widget reports when it has no page.
        if (QAbstractButton* chooser = choosers->button(index))
            chooser->setChecked(true);
    });
    auto pageAt = [this](int index) { return pages_[static_cast<std::size_t>(index)]; };

    // Monsters.
    TPageColumn monsters(pageAt(0));
    lstMonsterTriggerList = monsters.MainList("lstMonsterTriggerList", "Group 249 (8)");
    monsters.Label("lbMonsterList", QStringLiteral("Triggered monsters (max. 8):"));
    // This list and the type list below both have stretch 1, so they share the spare height
    // equally.
    lstMonsterList = monsters.Add(new QListWidget, 1);
    lstMonsterList->setObjectName(QStringLiteral("lstMonsterList"));
    lstMonsterList->setMinimumHeight(48);
    lstMonsterList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sbMonsterMonster =
        ObjectButton(monsters.Page(), "sbMonsterMonster", QStringLiteral("Place monster"),
                     QStringLiteral("Monster"), ObjectModes::Monster);
    sbMonsterTrigger =
        ObjectButton(monsters.Page(), "sbMonsterTrigger", QStringLiteral("Place trigger"),
                     QStringLiteral("Monster trigger"), ObjectModes::MonsterTrigger);
    monsters.Row({sbMonsterMonster});
    monsters.Row({sbMonsterTrigger});
    monsters.Label("lbMonsterTypeList", QStringLiteral("Select monster type:"));
    lstMonsterTypeList = monsters.Add(new QListWidget, 1);
    lstMonsterTypeList->setObjectName(QStringLiteral("lstMonsterTypeList"));
    lstMonsterTypeList->setMinimumHeight(48);
    lstMonsterTypeList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The row is -1 when the list loses its selection, so the Fill methods connected this way must
    // accept that.
    connect(lstMonsterTriggerList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillMonsterList(row); });
    connect(lstMonsterTriggerList, &QListWidget::itemDoubleClicked, this,
            [this] { ShowMonster(); });
    connect(lstMonsterList, &QListWidget::itemDoubleClicked, this, [this] { ShowMonster(); });

    // Teleports.
    TPageColumn teleports(pageAt(1));
    lstTeleportList = teleports.MainList("lstTeleportList", "Teleport 9 (*)");
    lbTeleportStartPos = teleports.Add(new TClickLabel(QStringLiteral("Start at: 0 , 0"), nullptr,
                                                       [this] { ShowTeleportStart(); }));
    lbTeleportStartPos->setObjectName(QStringLiteral("lbTeleportStartPos"));
    sbTeleportStart = ObjectButton(teleports.Page(), "sbTeleportStart", QStringLiteral("Set start"),
                                   QStringLiteral("Teleport start"), ObjectModes::TeleportStart);
    teleports.Row({sbTeleportStart});
    lbTeleportTargetPos = teleports.Add(new TClickLabel(QStringLiteral("Target at: 0 , 0"), nullptr,
                                                        [this] { ShowTeleportTarget(); }));
    lbTeleportTargetPos->setObjectName(QStringLiteral("lbTeleportTargetPos"));
    sbTeleportTarget =
        ObjectButton(teleports.Page(), "sbTeleportTarget", QStringLiteral("Set target"),
                     QStringLiteral("Teleport target"), ObjectModes::TeleportTarget);
    teleports.Row({sbTeleportTarget});
    teleports.End();
    connect(lstTeleportList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillTeleportDetails(row); });
    connect(lstTeleportList, &QListWidget::itemDoubleClicked, this,
            [this] { ShowTeleportStart(); });

    // Switches.
    TPageColumn switches(pageAt(2));
    lstSwitchGroupList = switches.MainList("lstSwitchGroupList", "Group 22 (4) (R)");
    switches.Label("lbSwitchType", QStringLiteral("Switch type:"));
    cbxSwitchType = switches.Add(new QComboBox);
    cbxSwitchType->setObjectName(QStringLiteral("cbxSwitchType"));
    // The position is the type's number: 0 removes a wall, 1 inserts one. SwitchTypeChosen and
    // FillChoice both use it, so the order cannot change alone.
    cbxSwitchType->addItems({QStringLiteral("Remove wall"), QStringLiteral("Insert wall")});
    switches.Label("lbSwitchList", QStringLiteral("Switches in group (max. 4):"));
    clbSwitchList = switches.Add(new QListWidget);
    clbSwitchList->setObjectName(QStringLiteral("clbSwitchList"));
    clbSwitchList->setFixedHeight(65);
    switches.Label("lbSwitchPlace", QStringLiteral("Place switches:"));
    sbSwitchDown = ObjectButton(switches.Page(), "sbSwitchDown", QStringLiteral("Down-state"),
                                QStringLiteral("Switch (down)"), ObjectModes::SwitchDown);
    sbSwitchUp = ObjectButton(switches.Page(), "sbSwitchUp", QStringLiteral("Up-state"),
                              QStringLiteral("Switch (up)"), ObjectModes::SwitchUp);
    switches.Row({sbSwitchDown});
    switches.Row({sbSwitchUp});
    lbSwitchTarget = switches.Add(new TClickLabel(QStringLiteral("Target area: 0 : 0 , 0 : 0"),
                                                  nullptr, [this] { ShowSwitchTarget(); }));
    lbSwitchTarget->setObjectName(QStringLiteral("lbSwitchTarget"));
    lbSwitchTarget->setWordWrap(true);
    sbSwitchTarget =
        ObjectButton(switches.Page(), "sbSwitchTarget", QStringLiteral("Set Target area"),
                     QStringLiteral("Switch target area"), ObjectModes::SwitchTargetArea);
    btnSwitchTargetClear = new QPushButton(QStringLiteral("Clear"));
    btnSwitchTargetClear->setObjectName(QStringLiteral("btnSwitchTargetClear"));
    switches.Row({sbSwitchTarget});
    switches.Row({btnSwitchTargetClear});
    switches.End();
    connect(lstSwitchGroupList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillSwitchDetails(row); });
    connect(lstSwitchGroupList, &QListWidget::itemDoubleClicked, this,
            [this] { ShowSwitchTarget(); });
    // itemChanged also fires when code alters an item, so filling this list reaches SwitchTicked
    // too unless its signals are blocked.
    connect(clbSwitchList, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { SwitchTicked(item); });
    connect(clbSwitchList, &QListWidget::itemDoubleClicked, this, [this] { ShowSwitch(); });
    // Commands that edit the level go through the host's guard, so an error in one is handled by
    // the window and does not escape into Qt's event loop.
    connect(btnSwitchTargetClear, &QPushButton::clicked, this,
            [this] { host_.Guard([this] { ClearSwitchTarget(); }); });
    // The type shown is the selected group's: choosing another changes that group.
    connect(cbxSwitchType, &QComboBox::activated, this,
            [this](int type) { host_.Guard([this, type] { SwitchTypeChosen(type); }); });

    // Insert wall and remove wall: the same controls on two pages.
    BuildWallPage(pageAt(3), true);
    BuildWallPage(pageAt(4), false);

    // Messages. The box takes the page's height; what it holds is what will be stored.
    TPageColumn messages(pageAt(5));
    lstMessageList = messages.MainList("lstMessageList", "Message 9 (*)");
    lbMessagePosition = messages.Add(
        new TClickLabel(QStringLiteral("Position: 0 , 0"), nullptr, [this] { ShowMessage(); }));
    lbMessagePosition->setObjectName(QStringLiteral("lbMessagePosition"));
    sbMessagePosition =
        ObjectButton(messages.Page(), "sbMessagePosition", QStringLiteral("Place message"),
                     QStringLiteral("Place message"), ObjectModes::Message);
    btnMessageTextSave = new QPushButton(QStringLiteral("Save text"));
    btnMessageTextSave->setObjectName(QStringLiteral("btnMessageTextSave"));
    messages.Row({sbMessagePosition});
    messages.Row({btnMessageTextSave});
    mMessageText = messages.Add(new QPlainTextEdit, 1);
    mMessageText->setObjectName(QStringLiteral("mMessageText"));
    // A line runs on in the box until the user breaks it, so the line breaks seen are those in the
    // text.
    mMessageText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mMessageText->setMinimumHeight(60);
    mMessageText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lbMessageLimits = messages.Label("lbMessageLimits", QString());
    // Room for two lines is kept even while the label is empty, so a short notice does not move
    // the text box above it.
    lbMessageLimits->setMinimumHeight(2 * lbMessageLimits->fontMetrics().lineSpacing());
    lbMessageLimits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // textChanged fires for text set by code as well as for typing, so the handler has to tell the
    // two apart.
    connect(mMessageText, &QPlainTextEdit::textChanged, this, [this] { MessageTextTyped(); });
    connect(mMessageText, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { ShowMessageLimits(); });
    connect(lstMessageList, &QListWidget::currentRowChanged, this,
            [this](int row) { host_.Guard([this, row] { MessageChosen(row); }); });
    connect(lstMessageList, &QListWidget::itemDoubleClicked, this, [this] { ShowMessage(); });
    connect(btnMessageTextSave, &QPushButton::clicked, this,
            [this] { host_.Guard([this] { CommitTypedText(); }); });

    // Connected only now: adding the first tab already changes the current page, and
    // ObjectPageChanged would then have run on controls that were still null.
    connect(ObjectTypePages, &QTabWidget::currentChanged, this,
            [this] { host_.Guard([this] { ObjectPageChanged(); }); });
    // Starts with the first item. This needs the buttons and the mode label, so it comes after
    // everything is built.
    ChooseMode(0);
}

// The flag picks the object names, the two modes and the set of controls to fill, and the handlers
// capture it so that each page acts on its own table.
void TObjectPanel::BuildWallPage(QWidget* widget, bool insert)
{
    const char* prefix = insert ? "Insert" : "Remove";
    // Puts the prefix into a name: "lst%1TriggerList" becomes "lstInsertTriggerList". The result
    // is a temporary, so its constData is good only within the call it is passed to.
    auto name = [prefix](const char* format) {
        return QString::fromLatin1(format).arg(QString::fromLatin1(prefix)).toLatin1();
    };
    TPageColumn page(widget);
    QListWidget* list = page.MainList(name("lst%1TriggerList").constData(), "Trigger 24 (G)");
    page.Label(name("lb%1KeyType").constData(), QStringLiteral("Required key:"));
    auto* keys = page.Add(new QComboBox);
    keys->setObjectName(QString::fromLatin1(name("cbx%1KeyType")));
    // The position is the key's number, 0 for none, 1 for silver and 2 for gold, as KeyTypeChosen
    // and FillChoice take it.
    keys->addItems({QStringLiteral("No key required"), QStringLiteral("Silver key"),
                    QStringLiteral("Gold key")});
    QLabel* trigger =
        page.Label(name("lb%1Trigger").constData(), QStringLiteral("Trigger tile: 0"));
    QToolButton* place = ObjectButton(
        widget, name("sb%1Trigger").constData(), QStringLiteral("Place trigger"),
        insert ? QStringLiteral("Insert wall trigger") : QStringLiteral("Remove wall trigger"),
        insert ? ObjectModes::InsertWallTrigger : ObjectModes::RemoveWallTrigger);
    page.Row({place});
    auto* target = page.Add(new TClickLabel(QStringLiteral("Target area: 0 : 0 , 0 : 0"), nullptr,
                                            [this, insert] { ShowWallTarget(insert); }));
    target->setObjectName(QString::fromLatin1(name("lb%1Target")));
    target->setWordWrap(true);
    QToolButton* area = ObjectButton(
        widget, name("sb%1Target").constData(), QStringLiteral("Set Target area"),
        insert ? QStringLiteral("Insert wall target") : QStringLiteral("Remove wall target"),
        insert ? ObjectModes::InsertWallTargetArea : ObjectModes::RemoveWallTargetArea);
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    clear->setObjectName(QString::fromLatin1(name("btn%1TargetClear")));
    page.Row({area});
    page.Row({clear});
    page.End();
    connect(list, &QListWidget::currentRowChanged, this,
            [this, insert](int row) { FillWallDetails(insert, row); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, insert] { ShowWallTarget(insert); });
    connect(clear, &QPushButton::clicked, this,
            [this, insert] { host_.Guard([this, insert] { ClearWallTarget(insert); }); });
    // The key shown is the selected trigger's: choosing another changes that trigger.
    connect(keys, &QComboBox::activated, this, [this, insert](int key) {
        // activated comes only from the user's choice, so showing another trigger's key in the box
        // does not write it back to the level.
        host_.Guard([this, insert, key] { KeyTypeChosen(insert, key); });
    });
    TWallControls& controls = insert ? insertWall_ : removeWall_;
    // The order is that of the fields in TWallControls. The two labels and the two tool buttons
    // have the same types, so a swap would compile unnoticed.
    controls = {list, keys, trigger, target, place, area, clear};
}

// --- the object buttons -----------------------------------------------------------------------

QToolButton* TObjectPanel::ButtonFor(int objectMode) const
{
    // The first match wins, so no two buttons may share a mode.
    for (QToolButton* button : objectButtons_)
        if (button->property("tag").toInt() == objectMode)
            return button;
    return nullptr;
}

void TObjectPanel::ChooseMode(int objectMode)
{
    // A mode without a button is ignored and the present mode stays, which spares callers a check.
    QToolButton* chosen = ButtonFor(objectMode);
    if (!chosen)
        return;
    // The buttons show the mode: exactly one is down, and a click on it keeps it down.
    for (QToolButton* button : objectButtons_)
        button->setChecked(button == chosen);
    // Set before the host is told, because the host shows the cursor for the mode in the state.
    state_.ObjectMode = objectMode;
    lbActiveObjectMode->setText(chosen->toolTip());
    lbActiveObjectMode->adjustSize();
    host_.ObjectModeChosen();
}

void TObjectPanel::ChoosePartnerMode()
{
    // A mode without a partner comes back unchanged, and then nothing is done.
    const int partner = TabObjectMode(state_.ObjectMode);
    if (partner != state_.ObjectMode)
        ChooseMode(partner);
}

TObjectPage TObjectPanel::Page() const
{
    // With no current page the index is -1, and the clamp turns that into the first page.
    return static_cast<TObjectPage>(
        std::clamp(ObjectTypePages->currentIndex(), 0, ObjectPageCount - 1));
}

void TObjectPanel::ObjectPageChanged()
{
    // Refresh skips lists that are not on screen, so the page just shown may be out of date until
    // this runs.
    Refresh();
    // Each page starts with its first placement.
    const int defaults[] = {ObjectModes::Monster,           ObjectModes::TeleportStart,
                            ObjectModes::SwitchDown,        ObjectModes::InsertWallTrigger,
                            ObjectModes::RemoveWallTrigger, ObjectModes::Message};
    // The index is checked here and not clamped as in Page, so that no mode is chosen when there
    // is no page.
    const int page = ObjectTypePages->currentIndex();
    if (page >= 0 && page < ObjectPageCount)
        ChooseMode(defaults[page]);
}

QListWidget* TObjectPanel::MainListOf(TObjectPage page) const
{
    // Messages leaves the switch for the return below it, so the function has a result on every
    // path.
    switch (page) {
    case TObjectPage::Monsters:
        return lstMonsterTriggerList;
    case TObjectPage::Teleports:
        return lstTeleportList;
    case TObjectPage::Switches:
        return lstSwitchGroupList;
    case TObjectPage::InsertWalls:
        return insertWall_.List;
    case TObjectPage::RemoveWalls:
        return removeWall_.List;
    case TObjectPage::Messages:
        break;
    }
    return lstMessageList;
}

// Leaves the page's default mode chosen, even if the page was already open. A caller that wants
// another mode must choose it after this call.
void TObjectPanel::ShowEntry(TObjectPage page, int row)
{
    const int index = static_cast<int>(page);
    // Setting the index it already has would emit nothing, hence the direct call below. Either way
    // the list is refreshed before the row is selected.
    if (ObjectTypePages->currentIndex() != index)
        ObjectTypePages->setCurrentIndex(index); // runs the page change
    else
        ObjectPageChanged();
    QListWidget* list = MainListOf(page);
    // A row outside the list, such as -1, leaves the selection as it was.
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

void TObjectPanel::ShowPicked(const TMapEffects& effects)
{
    // What index means depends on the kind: an item code, a monster type, or the row of the table
    // concerned.
    const auto [kind, index] = effects.Picked;
    switch (kind) {
    case ckItem:
        // A message is an item on the map, but it has its own page; its row comes in PickedLink.
        if (index == MessageCode) {
            ShowEntry(TObjectPage::Messages, effects.PickedLink);
        } else {
            // The code is turned back into the item's position, which is its mode. A code not in
            // the table changes nothing.
            for (std::size_t item = 0; item < ItemInfo.size(); ++item)
                if (ItemInfo[item].Code == index)
                    ChooseMode(static_cast<int>(item));
        }
        break;
    case ckTeleport:
        ShowEntry(TObjectPage::Teleports, index);
        // Link 0 is the start and any other value the target. This follows ShowEntry, which has
        // just chosen the start.
        ChooseMode(effects.PickedLink == 0 ? ObjectModes::TeleportStart
                                           : ObjectModes::TeleportTarget);
        break;
    case ckSwitch:
        ShowEntry(TObjectPage::Switches, index);
        ChooseMode(effects.PickedSwitchDown ? ObjectModes::SwitchDown : ObjectModes::SwitchUp);
        break;
    case ckInsertWall:
        // No mode is chosen here: the page's default, placing the trigger, stands. Remove wall
        // does the same.
        ShowEntry(TObjectPage::InsertWalls, index);
        break;
    case ckRemoveWall:
        ShowEntry(TObjectPage::RemoveWalls, index);
        break;
    case ckMonster: {
        // For a monster the link is the row of its trigger, and the default mode of the page
        // already places monsters.
        ShowEntry(TObjectPage::Monsters, effects.PickedLink);
        // The type list leaves out unused types, so a type is not its row. With types 2, 5 and 9
        // listed, type 5 is found at position 1.
        const auto found = std::find(monsterTypeNumbers_.begin(), monsterTypeNumbers_.end(), index);
        if (found != monsterTypeNumbers_.end())
            SelectMonsterTypeEntry(static_cast<int>(found - monsterTypeNumbers_.begin()));
        break;
    }
    case ckMonsterTrigger:
        ShowEntry(TObjectPage::Monsters, index);
        // Overrides the page's default, which would place a monster.
        ChooseMode(ObjectModes::MonsterTrigger);
        break;
    case ckNone:
        break;
    }
}

void TObjectPanel::SelectMonsterTypeEntry(int row)
{
    if (row >= 0 && row < lstMonsterTypeList->count())
        lstMonsterTypeList->setCurrentRow(row);
}

void TObjectPanel::FillChoice(TPanelChoice& choice) const
{
    // The type's own number and not its row, or -1 for none.
    choice.MonsterType = SelectedMonsterType();
    // The lists pass on -1 when nothing is selected, so whoever uses the choice must test for it.
    choice.MonsterTrigger = lstMonsterTriggerList->currentRow();
    choice.Teleport = lstTeleportList->currentRow();
    choice.SwitchGroup = lstSwitchGroupList->currentRow();
    // An empty box reports -1 and is taken as entry 0; the key boxes below are treated alike.
    choice.SwitchType = std::max(cbxSwitchType->currentIndex(), 0);
    choice.InsertTrigger = insertWall_.List->currentRow();
    choice.InsertKey = std::max(insertWall_.KeyType->currentIndex(), 0);
    choice.RemoveTrigger = removeWall_.List->currentRow();
    choice.RemoveKey = std::max(removeWall_.KeyType->currentIndex(), 0);
    choice.Message = lstMessageList->currentRow();
}

void TObjectPanel::resizeEvent(QResizeEvent*)
{
    // A panel 500 pixels high leaves 310 for the pages. One lower than 190 would give a negative
    // height, so that becomes 0.
    ObjectTypePages->setGeometry(0, PagesTop, width(), std::max(0, height() - PagesTop));
}

void TObjectPanel::StepPage(int step)
{
    // The page count is added because the remainder of a negative number is negative in C++: from
    // page 0, step -1 gives (0 - 1 + 6) % 6 = 5, and from page 5, step +1 gives 12 % 6 = 0.
    const int index = (ObjectTypePages->currentIndex() + step + ObjectPageCount) % ObjectPageCount;
    ObjectTypePages->setCurrentIndex(index);
}

// The icons are copies of the tiles, so this has to run again whenever the tileset's image or item
// tiles change.
void TObjectPanel::DrawItemGlyphs()
{
    for (std::size_t i = 0; i < itemButtons_.size(); ++i) {
        TBitmap32 glyph(32, 32);
        DrawTileAt(glyph, tileset_.Image, tileset_.ItemTiles[i], 0, 0);
        // The image only wraps the bitmap's memory. The stride counts pixels, and a pixel of this
        // format takes four bytes, hence the factor.
        const QImage image(reinterpret_cast<const uchar*>(glyph.Row(0)), 32, 32,
                           static_cast<qsizetype>(glyph.Stride()) * 4, QImage::Format_RGB32);
        // The deep copy frees the icon from the bitmap, which is gone at the end of this pass of
        // the loop.
        itemButtons_[i]->setIcon(QIcon(QPixmap::fromImage(image.copy())));
    }
}
