// The Objects page: its controls, the object buttons and what the middle button picks up.
#include "ui/object_panel.h"

#include "editor/keyboard.h"
#include "level/map.h"
#include "render/block_image.h"
#include "tiles/tileset.h"
#include "ui/looks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Where the object pages lie on the Objects page: two rows of buttons that choose the page,
// then the page, whose own tab bar is hidden.
constexpr int ChoosersTop = 146;
constexpr int ChooserHeight = 22;
constexpr int PageChooserWidth = 92;
constexpr int PagesTop = ChoosersTop + 2 * ChooserHeight;
// A page's main list on the left; the rest of the page's width is enough for
// "Target area: 174 : 175 , 44 : 45" (list entries cut short show whole as their hint).
constexpr int ListWidth = 78;
constexpr int Right = ListWidth + 6;
constexpr int RightWidth = 186;

// A label that answers a double click (the position labels scroll the map to their object).
class TClickLabel : public QLabel
{
public:
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> onDoubleClick)
        : QLabel(text, parent), onDoubleClick_(std::move(onDoubleClick))
    {}

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { onDoubleClick_(); }

private:
    std::function<void()> onDoubleClick_;
};

// An object page: its main list runs down its whole height, the other controls keep their
// places, and the page is never smaller than they need (its scroll area scrolls instead).
class TObjectPageWidget : public QWidget
{
public:
    QListWidget* MainList = nullptr;

    void FitToControls()
    {
        // A label's box is wider than its text: it counts for the height only.
        int right = ListWidth, bottom = 120; // a list shows a few rows at least
        for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == MainList)
                continue;
            if (!qobject_cast<const QLabel*>(child))
                right = std::max(right, child->geometry().right());
            bottom = std::max(bottom, child->geometry().bottom());
        }
        setMinimumSize(right + 3, bottom + 3);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (MainList)
            MainList->resize(ListWidth, height());
    }
};

QListWidget* MainList(QWidget* page, const char* name)
{
    auto* list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(0, 0, ListWidth, page->height());
    static_cast<TObjectPageWidget*>(page)->MainList = list;
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // A scroll bar would cover the last row of a list this narrow: long rows end in "...",
    // their tooltips show them whole.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->setMinimumWidth(RightWidth);
    return label;
}

} // namespace

TObjectPanel::TObjectPanel(TMap& map, const TArchive& archive, const TTileset& tileset,
                           TEditingState& state, IObjectPanelHost& host)
    : map_(map), archive_(archive), tileset_(tileset), state_(state), host_(host)
{
    setObjectName(QStringLiteral("LrPageObject"));
    BuildPages();
}

QToolButton* TObjectPanel::ObjectButton(QWidget* parent, const char* name, const QString& caption,
                                        const QString& hint, int tag, QRect place)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    if (!caption.isEmpty()) // as wide as its caption needs
        place.setWidth(std::max(place.width(), button->sizeHint().width()));
    button->setGeometry(place);
    button->setProperty("tag", tag);
    connect(button, &QToolButton::clicked, this,
            [this, tag] { host_.Guard([this, tag] { ChooseMode(tag); }); });
    objectButtons_.push_back(button);
    return button;
}

void TObjectPanel::BuildPages()
{
    QWidget* page = this;
    for (int i = 0; i < 14; ++i) {
        itemButtons_[static_cast<std::size_t>(i)] = ObjectButton(
            page, "ItemButton", QString(),
            QString::fromLatin1(
                ItemInfo[static_cast<std::size_t>(i)].Name.data(),
                static_cast<qsizetype>(ItemInfo[static_cast<std::size_t>(i)].Name.size())),
            i, QRect(4 + 44 * (i % 6), 8 + 44 * (i / 6), 40, 40));
        itemButtons_[static_cast<std::size_t>(i)]->setObjectName(
            QStringLiteral("ItemButtons%1").arg(i));
        itemButtons_[static_cast<std::size_t>(i)]->setIconSize(QSize(32, 32));
    }
    sbStartPosition = ObjectButton(page, "sbStartPosition", QStringLiteral("Start"),
                                   QStringLiteral("Start Position"), ObjectModes::StartPosition,
                                   QRect(92, 96, 40, 40));
    lbActiveObjectMode = Label(page, "lbActiveObjectMode", QStringLiteral("None"), 140, 100);
    lbActiveObjectMode->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbStartPosition = Label(page, "lbStartPosition", QStringLiteral("Start at: 0 , 0"), 140, 120);

    ObjectTypePages = new QTabWidget(page);
    ObjectTypePages->setObjectName(QStringLiteral("ObjectTypePages"));
    ObjectTypePages->setGeometry(0, PagesTop, 276, 300);
    const char* const pages[][3] = {{"OTPageMonsters", "Monsters", "tabMonsters"},
                                    {"OTPageTeleports", "Teleports", "tabTeleports"},
                                    {"OTPageSwitches", "Switches", "tabSwitches"},
                                    {"OTPageInsertWall", "Insert wall", "tabInsertWall"},
                                    {"OTPageRemoveWall", "Remove wall", "tabRemoveWall"},
                                    {"OTPageMessages", "Messages", "tabMessages"}};
    // Six captions do not fit one row of tabs in the panel's width: the pages are chosen by two
    // rows of buttons instead, every one always in view.
    ObjectTypePages->tabBar()->hide();
    auto* choosers = new QButtonGroup(this);
    for (int index = 0; index < ObjectPageCount; ++index) {
        const auto& each = pages[index];
        auto* widget = new TObjectPageWidget;
        widget->setObjectName(QString::fromLatin1(each[0]));
        widget->resize(270, 260);
        // In a short window a page scrolls rather than hiding its lower controls.
        auto* scroller = new QScrollArea;
        scroller->setObjectName(QString::fromLatin1(each[0]) + QStringLiteral("Scroller"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setWidget(widget);
        ObjectTypePages->addTab(scroller, QString::fromLatin1(each[1]));
        pages_[static_cast<std::size_t>(index)] = widget;
        auto* chooser = new QToolButton(page);
        chooser->setObjectName(QString::fromLatin1(each[2]));
        chooser->setText(QString::fromLatin1(each[1]));
        chooser->setToolTip(QString::fromLatin1(each[1]) +
                            QStringLiteral(" (Ctrl+PageUp, Ctrl+PageDown)"));
        chooser->setCheckable(true);
        chooser->setStyleSheet(ToggleButtonLook());
        chooser->setGeometry(PageChooserWidth * (index % 3),
                             ChoosersTop + ChooserHeight * (index / 3), PageChooserWidth - 1,
                             ChooserHeight - 1);
        chooser->setChecked(index == 0);
        choosers->addButton(chooser, index);
    }
    connect(choosers, &QButtonGroup::idClicked, ObjectTypePages, &QTabWidget::setCurrentIndex);
    connect(ObjectTypePages, &QTabWidget::currentChanged, choosers, [choosers](int index) {
        if (QAbstractButton* chooser = choosers->button(index))
            chooser->setChecked(true);
    });
    auto pageAt = [this](int index) { return pages_[static_cast<std::size_t>(index)]; };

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
    connect(lstMonsterTriggerList, &QListWidget::itemDoubleClicked, this,
            [this] { ShowMonster(); });
    connect(lstMonsterList, &QListWidget::itemDoubleClicked, this, [this] { ShowMonster(); });

    // Teleports.
    QWidget* teleports = pageAt(1);
    lstTeleportList = MainList(teleports, "lstTeleportList");
    lbTeleportStartPos = new TClickLabel(QStringLiteral("Start at: 0 , 0"), teleports,
                                         [this] { ShowTeleportStart(); });
    lbTeleportStartPos->setObjectName(QStringLiteral("lbTeleportStartPos"));
    lbTeleportStartPos->setGeometry(Right, 4, RightWidth, 16);
    sbTeleportStart = ObjectButton(teleports, "sbTeleportStart", QStringLiteral("Set start"),
                                   QStringLiteral("Teleport start"), ObjectModes::TeleportStart,
                                   QRect(Right, 22, 80, 22));
    lbTeleportTargetPos = new TClickLabel(QStringLiteral("Target at: 0 , 0"), teleports,
                                          [this] { ShowTeleportTarget(); });
    lbTeleportTargetPos->setObjectName(QStringLiteral("lbTeleportTargetPos"));
    lbTeleportTargetPos->setGeometry(Right, 52, RightWidth, 16);
    sbTeleportTarget = ObjectButton(teleports, "sbTeleportTarget", QStringLiteral("Set target"),
                                    QStringLiteral("Teleport target"), ObjectModes::TeleportTarget,
                                    QRect(Right, 70, 80, 22));
    connect(lstTeleportList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillTeleportDetails(row); });
    connect(lstTeleportList, &QListWidget::itemDoubleClicked, this,
            [this] { ShowTeleportStart(); });

    // Switches.
    QWidget* switches = pageAt(2);
    lstSwitchGroupList = MainList(switches, "lstSwitchGroupList");
    Label(switches, "lbSwitchType", QStringLiteral("Switch type:"), Right, 4);
    cbxSwitchType = new QComboBox(switches);
    cbxSwitchType->setObjectName(QStringLiteral("cbxSwitchType"));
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
    sbSwitchUp->move(sbSwitchDown->geometry().right() + 2, sbSwitchUp->y());
    lbSwitchTarget = new TClickLabel(QStringLiteral("Target area: 0 : 0 , 0 : 0"), switches,
                                     [this] { ShowSwitchTarget(); });
    lbSwitchTarget->setObjectName(QStringLiteral("lbSwitchTarget"));
    lbSwitchTarget->setGeometry(Right, 174, RightWidth, 16);
    sbSwitchTarget = ObjectButton(switches, "sbSwitchTarget", QStringLiteral("Set Target area"),
                                  QStringLiteral("Switch target area"),
                                  ObjectModes::SwitchTargetArea, QRect(Right, 192, 110, 22));
    btnSwitchTargetClear = new QPushButton(QStringLiteral("Clear"), switches);
    btnSwitchTargetClear->setObjectName(QStringLiteral("btnSwitchTargetClear"));
    btnSwitchTargetClear->setGeometry(sbSwitchTarget->geometry().right() + 2, 192, 49, 22);
    connect(lstSwitchGroupList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillSwitchDetails(row); });
    connect(lstSwitchGroupList, &QListWidget::itemDoubleClicked, this,
            [this] { ShowSwitchTarget(); });
    connect(clbSwitchList, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { SwitchTicked(item); });
    connect(clbSwitchList, &QListWidget::itemDoubleClicked, this, [this] { ShowSwitch(); });
    connect(btnSwitchTargetClear, &QPushButton::clicked, this,
            [this] { host_.Guard([this] { ClearSwitchTarget(); }); });

    // Insert wall and remove wall: the same controls on two pages.
    BuildWallPage(pageAt(3), true);
    BuildWallPage(pageAt(4), false);

    // Messages.
    QWidget* messages = pageAt(5);
    lstMessageList = MainList(messages, "lstMessageList");
    lbMessagePosition =
        new TClickLabel(QStringLiteral("Position: 0 , 0"), messages, [this] { ShowMessage(); });
    lbMessagePosition->setObjectName(QStringLiteral("lbMessagePosition"));
    lbMessagePosition->setGeometry(Right, 4, RightWidth, 16);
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
            const QSignalBlocker quiet(mMessageText);
            mMessageText->setPlainText(mMessageText->toPlainText().left(500));
        }
    });
    btnMessageTextSave = new QPushButton(QStringLiteral("Save text"), messages);
    btnMessageTextSave->setObjectName(QStringLiteral("btnMessageTextSave"));
    btnMessageTextSave->setGeometry(Right, 212, 80, 22);
    connect(lstMessageList, &QListWidget::currentRowChanged, this,
            [this](int row) { FillMessageDetails(row); });
    connect(lstMessageList, &QListWidget::itemDoubleClicked, this, [this] { ShowMessage(); });
    connect(btnMessageTextSave, &QPushButton::clicked, this,
            [this] { host_.Guard([this] { SaveMessageText(); }); });

    connect(ObjectTypePages, &QTabWidget::currentChanged, this,
            [this] { host_.Guard([this] { ObjectPageChanged(); }); });
    for (QWidget* each : pages_)
        static_cast<TObjectPageWidget*>(each)->FitToControls();
    ChooseMode(0);
}

void TObjectPanel::BuildWallPage(QWidget* page, bool insert)
{
    const char* prefix = insert ? "Insert" : "Remove";
    auto name = [prefix](const char* format) {
        return QString::fromLatin1(format).arg(QString::fromLatin1(prefix)).toLatin1();
    };
    QListWidget* list = MainList(page, name("lst%1TriggerList").constData());
    Label(page, name("lb%1KeyType").constData(), QStringLiteral("Required key:"), Right, 4);
    auto* keys = new QComboBox(page);
    keys->setObjectName(QString::fromLatin1(name("cbx%1KeyType")));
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
                                   [this, insert] { ShowWallTarget(insert); });
    target->setObjectName(QString::fromLatin1(name("lb%1Target")));
    target->setGeometry(Right, 92, RightWidth, 16);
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
            [this, insert] { ShowWallTarget(insert); });
    connect(clear, &QPushButton::clicked, this,
            [this, insert] { host_.Guard([this, insert] { ClearWallTarget(insert); }); });
    TWallControls& controls = insert ? insertWall_ : removeWall_;
    controls = {list, keys, trigger, target, place, area, clear};
}

// --- the object buttons -----------------------------------------------------------------------

QToolButton* TObjectPanel::ButtonFor(int objectMode) const
{
    for (QToolButton* button : objectButtons_)
        if (button->property("tag").toInt() == objectMode)
            return button;
    return nullptr;
}

void TObjectPanel::ChooseMode(int objectMode)
{
    QToolButton* chosen = ButtonFor(objectMode);
    if (!chosen)
        return;
    // The buttons show the mode: exactly one is down, and a click on it keeps it down.
    for (QToolButton* button : objectButtons_)
        button->setChecked(button == chosen);
    state_.ObjectMode = objectMode;
    lbActiveObjectMode->setText(chosen->toolTip());
    lbActiveObjectMode->adjustSize();
    host_.ObjectModeChosen();
}

void TObjectPanel::ChoosePartnerMode()
{
    const int partner = TabObjectMode(state_.ObjectMode);
    if (partner != state_.ObjectMode)
        ChooseMode(partner);
}

TObjectPage TObjectPanel::Page() const
{
    return static_cast<TObjectPage>(
        std::clamp(ObjectTypePages->currentIndex(), 0, ObjectPageCount - 1));
}

void TObjectPanel::ObjectPageChanged()
{
    Refresh();
    // Each page starts with its first placement.
    const int defaults[] = {ObjectModes::Monster,           ObjectModes::TeleportStart,
                            ObjectModes::SwitchDown,        ObjectModes::InsertWallTrigger,
                            ObjectModes::RemoveWallTrigger, ObjectModes::Message};
    const int page = ObjectTypePages->currentIndex();
    if (page >= 0 && page < ObjectPageCount)
        ChooseMode(defaults[page]);
}

QListWidget* TObjectPanel::MainListOf(TObjectPage page) const
{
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

void TObjectPanel::ShowEntry(TObjectPage page, int row)
{
    const int index = static_cast<int>(page);
    if (ObjectTypePages->currentIndex() != index)
        ObjectTypePages->setCurrentIndex(index); // runs the page change
    else
        ObjectPageChanged();
    QListWidget* list = MainListOf(page);
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

void TObjectPanel::ShowPicked(const TMapEffects& effects)
{
    const auto [kind, index] = effects.Picked;
    switch (kind) {
    case ckItem:
        if (index == MessageCode) {
            ShowEntry(TObjectPage::Messages, effects.PickedLink);
        } else {
            for (std::size_t item = 0; item < ItemInfo.size(); ++item)
                if (ItemInfo[item].Code == index)
                    ChooseMode(static_cast<int>(item));
        }
        break;
    case ckTeleport:
        ShowEntry(TObjectPage::Teleports, index);
        ChooseMode(effects.PickedLink == 0 ? ObjectModes::TeleportStart
                                           : ObjectModes::TeleportTarget);
        break;
    case ckSwitch:
        ShowEntry(TObjectPage::Switches, index);
        ChooseMode(effects.PickedSwitchDown ? ObjectModes::SwitchDown : ObjectModes::SwitchUp);
        break;
    case ckInsertWall:
        ShowEntry(TObjectPage::InsertWalls, index);
        break;
    case ckRemoveWall:
        ShowEntry(TObjectPage::RemoveWalls, index);
        break;
    case ckMonster: {
        ShowEntry(TObjectPage::Monsters, effects.PickedLink);
        const auto found = std::find(monsterTypeNumbers_.begin(), monsterTypeNumbers_.end(), index);
        if (found != monsterTypeNumbers_.end())
            SelectMonsterTypeEntry(static_cast<int>(found - monsterTypeNumbers_.begin()));
        break;
    }
    case ckMonsterTrigger:
        ShowEntry(TObjectPage::Monsters, index);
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
    choice.MonsterType = SelectedMonsterType();
    choice.MonsterTrigger = lstMonsterTriggerList->currentRow();
    choice.Teleport = lstTeleportList->currentRow();
    choice.SwitchGroup = lstSwitchGroupList->currentRow();
    choice.SwitchType = std::max(cbxSwitchType->currentIndex(), 0);
    choice.InsertTrigger = insertWall_.List->currentRow();
    choice.InsertKey = std::max(insertWall_.KeyType->currentIndex(), 0);
    choice.RemoveTrigger = removeWall_.List->currentRow();
    choice.RemoveKey = std::max(removeWall_.KeyType->currentIndex(), 0);
    choice.Message = lstMessageList->currentRow();
}

void TObjectPanel::resizeEvent(QResizeEvent*)
{
    ObjectTypePages->setGeometry(0, PagesTop, width(), std::max(0, height() - PagesTop));
}

void TObjectPanel::StepPage(int step)
{
    const int index = (ObjectTypePages->currentIndex() + step + ObjectPageCount) % ObjectPageCount;
    ObjectTypePages->setCurrentIndex(index);
}

void TObjectPanel::DrawItemGlyphs()
{
    for (std::size_t i = 0; i < itemButtons_.size(); ++i) {
        TBitmap32 glyph(32, 32);
        DrawTileAt(glyph, tileset_.Image, tileset_.ItemTiles[i], 0, 0);
        const QImage image(reinterpret_cast<const uchar*>(glyph.Row(0)), 32, 32,
                           static_cast<qsizetype>(glyph.Stride()) * 4, QImage::Format_RGB32);
        itemButtons_[i]->setIcon(QIcon(QPixmap::fromImage(image.copy())));
    }
}
