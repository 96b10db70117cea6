#pragma once

#include "editor/editing_state.h"
#include "editor/mouse_editing.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TArchive;
class TMap;
class TTileset;

// What the Objects page asks of the window.
class IObjectPanelHost
{
public:
    virtual ~IObjectPanelHost() = default;
    // The object mode changed: the cursor at the pointer shows it.
    virtual void ObjectModeChosen() = 0;
    // A double click on an entry: the map shows its object.
    virtual void CenterViewOn(int x, int y) = 0;
    // An edit made in the panel changed the level.
    virtual void PanelChangedLevel() = 0;
    // Runs a command inside the window's error guard.
    virtual void Guard(const std::function<void()>& command) = 0;
    // Text typed into the message box now differs, or no longer differs, from the message.
    virtual void TypedTextChanged() = 0;
};

// The Objects page: the object buttons that choose what a click places (the editing state's
// ObjectMode, which the buttons show), the object tables as lists with their details, the few
// edits made here (switch states, message text, clearing a target area) and the double clicks
// that show an object on the map.
class TObjectPanel : public QWidget
{
public:
    TObjectPanel(TMap& map, const TArchive& archive, const TTileset& tileset, TEditingState& state,
                 IObjectPanelHost& host);

    // Rebuilds the lists whose tables changed, those on screen only.
    void Refresh();
    void ChooseMode(int objectMode);
    // Tab: the partner of the present mode (a monster's trigger, a teleport's other end...).
    void ChoosePartnerMode();
    // Shows an object page with the entry of a row selected.
    void ShowEntry(TObjectPage page, int row);
    // The middle button's pick: the object's page, entry and mode, to go on placing it.
    void ShowPicked(const TMapEffects& effects);
    TObjectPage Page() const;
    void SelectMonsterTypeEntry(int row);
    // What the lists and boxes say the next placement refers to.
    void FillChoice(TPanelChoice& choice) const;
    void DrawItemGlyphs();
    // The next (+1) or previous (-1) object page, round.
    void StepPage(int step);
    // Whether the message box holds text typed that its message does not have yet.
    bool TypedTextPending() const;
    // Puts text typed into the message box into its message, as one undo step; nothing when
    // none is pending. Every command runs this first, so typed text is never lost.
    void CommitTypedText();

protected:
    // The object pages take the height the panel leaves below the buttons.
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TWallControls
    {
        QListWidget* List = nullptr;
        QComboBox* KeyType = nullptr;
        QLabel* Trigger = nullptr;
        QLabel* Target = nullptr;
        QToolButton* Place = nullptr;
        QToolButton* Area = nullptr;
        QPushButton* Clear = nullptr;
    };

    void BuildPages();
    void BuildWallPage(QWidget* widget, bool insert);
    // A button that chooses an object mode; place: where on the panel, or none for a page's
    // button, which its page's column places.
    QToolButton* ObjectButton(QWidget* parent, const char* name, const QString& caption,
                              const QString& hint, int tag, QRect place = {});
    QToolButton* ButtonFor(int objectMode) const;
    void ObjectPageChanged();
    QListWidget* MainListOf(TObjectPage page) const;

    void FillMonsterList(int trigger);
    void FillTeleportDetails(int teleport);
    void FillSwitchDetails(int group);
    void FillWallDetails(bool insert, int trigger);
    void FillMessageDetails(int message);
    // The monster type the selected entry of the type list names (the list leaves out the
    // types not in use), or -1.
    int SelectedMonsterType() const;

    void SwitchTicked(QListWidgetItem* item);
    void MessageTextTyped();
    // Cuts the box's text to what the game can store and shows the room left.
    void FitMessageBox();
    void ShowMessageLimits();
    void MessageChosen(int message);
    void ClearSwitchTarget();
    void ClearWallTarget(bool insert);
    // The type or key chosen for the selected group or trigger.
    void SwitchTypeChosen(int switchType);
    void KeyTypeChosen(bool insert, int key);

    void CenterOnPosition(int position);
    void ShowMonster();
    void ShowTeleportStart();
    void ShowTeleportTarget();
    void ShowSwitchTarget();
    void ShowSwitch();
    void ShowWallTarget(bool insert);
    void ShowMessage();

    TMap& map_;
    const TArchive& archive_;
    const TTileset& tileset_;
    TEditingState& state_;
    IObjectPanelHost& host_;

    std::array<QToolButton*, 14> itemButtons_{};
    std::array<QWidget*, ObjectPageCount> pages_{}; // each inside its page's scroll area
    std::vector<QToolButton*> objectButtons_;
    QToolButton* sbStartPosition = nullptr;
    QLabel* lbActiveObjectMode = nullptr;
    QLabel* lbStartPosition = nullptr;
    QTabWidget* ObjectTypePages = nullptr;
    QListWidget* lstMonsterTriggerList = nullptr;
    QListWidget* lstMonsterList = nullptr;
    QListWidget* lstMonsterTypeList = nullptr;
    QToolButton* sbMonsterMonster = nullptr;
    QToolButton* sbMonsterTrigger = nullptr;
    QListWidget* lstTeleportList = nullptr;
    QLabel* lbTeleportStartPos = nullptr;
    QLabel* lbTeleportTargetPos = nullptr;
    QToolButton* sbTeleportStart = nullptr;
    QToolButton* sbTeleportTarget = nullptr;
    QListWidget* lstSwitchGroupList = nullptr;
    QComboBox* cbxSwitchType = nullptr;
    QListWidget* clbSwitchList = nullptr;
    QToolButton* sbSwitchDown = nullptr;
    QToolButton* sbSwitchUp = nullptr;
    QLabel* lbSwitchTarget = nullptr;
    QToolButton* sbSwitchTarget = nullptr;
    QPushButton* btnSwitchTargetClear = nullptr;
    TWallControls insertWall_, removeWall_;
    QListWidget* lstMessageList = nullptr;
    QLabel* lbMessagePosition = nullptr;
    QToolButton* sbMessagePosition = nullptr;
    QPlainTextEdit* mMessageText = nullptr;
    QPushButton* btnMessageTextSave = nullptr;
    QLabel* lbMessageLimits = nullptr;    // what the box left out, or the room left
    QString messageNotice_;               // why the last typing was cut, until the next
    int shownMessage_ = -1;               // the message whose text the box shows
    bool textTyped_ = false;              // typed into the box since it was last filled
    std::vector<int> monsterTypeNumbers_; // the type of each entry of lstMonsterTypeList
};
