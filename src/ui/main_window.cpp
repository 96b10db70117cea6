// The main window's start, its events, what the model and the tileset report, and the window
// positions the settings keep.
#include "ui/main_window.h"

#include "editor/game_folder.h"
#include "game/archive.h"
#include "level/map.h"
#include "ui/comparer.h"
#include "ui/dialogs.h"
#include "ui/finder.h"
#include "ui/game_chooser.h"
#include "ui/image_view.h"
#include "ui/level_browser.h"
#include "ui/level_checker.h"
#include "ui/level_props_dialog.h"
#include "ui/main_window_host.h"
#include "ui/screen_fit.h"
#include "ui/script_runner.h"
#include "ui/status_panel.h"
#include "ui/test_launcher.h"
#include "ui/tool_window.h"
#include "ui/undo_history.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

TMainWindow::TMainWindow(TRenderer& renderer, TMap& map, TTileset& tileset, TSettings& settings,
                         TArchive& archive, TEditingState& state, IDialogs& dialogs,
                         const TInstallLayout& layout)
    : renderer_(renderer), map_(map), tileset_(tileset), settings_(settings), archive_(archive),
      state_(state), dialogs_(dialogs), layout_(layout), guard_(dialogs, this),
      host_(std::make_unique<THost>(*this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Zarbo Mirel Level Editor"));
    resize(requestedSize_);
    setMinimumSize(528, 544);
    // The compact 8-point face the editor's panel was laid out for.
    QFont compact = font();
    compact.setPointSize(8);
    setFont(compact);
    BuildEditorPanel();
    BuildMenus();
    BuildStatusBar();
    // Key preview and wheel events: the window sees them before the control under them.
    qApp->installEventFilter(this);
    // The active window may change between two of the editor's own (the map and a tool window
    // beside it) without this window's activation changing the keys' owner in between.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { GiveKeysToActiveWindow(); });
    FormCreate();
}

TMainWindow::~TMainWindow()
{
    qApp->removeEventFilter(this);
    map_.SetListener(nullptr);
    map_.SetChangeRecord(nullptr);
    tileset_.SetListener(nullptr);
    // What holds the host (the parts, the map view and the panels) goes while it still lives:
    // children would otherwise outlive it until QWidget's own destructor.
    for (TWindowPart* part : Parts())
        delete part;
    delete takeCentralWidget();
}

void TMainWindow::FormCreate()
{
    setAcceptDrops(true);
    move(x(), 60);
    settings_.LoadSettings(layout_, *this);
    if (!settings_.ReadProblem.empty())
        ShowMessage(settings_.ReadProblem +
                        "\rThe editor starts with its default settings and leaves the file as "
                        "it is.",
                    "ZarboEditor", TMessageIcon::Warning);
    // A damaged profile stops the archive's start with an error box; the rest still starts.
    // Without a game the start page says so and offers the ways on.
    if (HoldsGame(settings_.GameFolder))
        Guard([this] { archive_.OpenArchive(settings_, *this); });
    tileset_.Init(archive_, settings_.ProgramFolder, settings_.SharedDataFolder);
    map_.SetListener(this);
    map_.SetChangeRecord(&mapView_->ChangeRecord());
    map_.SetTileset(&tileset_);
    tileset_.SetListener(this);
    ApplyViewSettings();
    for (TWindowPart* part : Parts())
        part->SettingsLoaded();
    PageChosen(state_.Page);
}

std::vector<TWindowPart*> TMainWindow::Parts() const
{
    return {finder_,       comparer_,     levelChecker_, undoHistory_,
            levelBrowser_, scriptRunner_, testLauncher_, gameChooser_};
}

ISetDialogHost& TMainWindow::SetDialogHost()
{
    return *host_;
}

IPresetDialogHost& TMainWindow::PresetDialogHost()
{
    return *host_;
}

void TMainWindow::AttachDialogs(TSetDialog& setDialog, TBlockPresetDialog& presetDialog,
                                TLevelPropertiesDialog& levelPropertiesDialog)
{
    // Until the settings place them, the dialogs open over their own main window (the window
    // system centres a dialog on its parent), never at fixed places of the screen where another
    // editor's window may be.
    SetDialog = &setDialog;
    PresetDialog = &presetDialog;
    PresetDialog->ShowPresets(state_.PresetKind(), state_.PresetGroup());
    LevelPropertiesDialog = &levelPropertiesDialog;
}

void TMainWindow::ImportAtStart(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        dialogs_.Message(this,
                         QStringLiteral("Cannot find the map file %1 given on the command line.")
                             .arg(QFileInfo(path).absoluteFilePath()),
                         QStringLiteral("ZarboEditor"), TMessageIcon::Error, TButtons::Ok);
        return;
    }
    Guard([&] { ImportMapFile(path); });
}

void TMainWindow::Guard(const std::function<void()>& command)
{
    // Whatever the command, text typed into the message box reaches its message first, as an
    // undo step of its own: a save, an undo or another level never drops it.
    guard_.Run([&] {
        objectPanel_->CommitTypedText();
        command();
    });
}

// --- window events ------------------------------------------------------------------------------

bool TMainWindow::IsTextField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    bool close = true;
    if (map_.Loaded() && (map_.Modified() || objectPanel_->TypedTextPending()))
        Guard([&] { close = MayDropLevel(); });
    else if (map_.Loaded() && settings_.AlwaysAskOnQuit && !exitRequested_)
        close = dialogs_.Message(this, QStringLiteral("Do you really want to quit?"),
                                 QStringLiteral("ZarboEditor"), TMessageIcon::Question,
                                 TButtons::YesNo) == TAnswer::Yes;
    if (!close) {
        event->ignore();
        return;
    }
    // A settings or preset file that cannot be written is reported; the window closes anyway.
    Guard([this] { settings_.SaveSettings(*this); });
    Guard([this] { tileset_.SavePresets(); });
    resizeAttached_ = false;
    event->accept();
}

void TMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown, the window has the frame the window system gives it: fitted again with it.
    if (!fittedWithFrame_) {
        fittedWithFrame_ = true;
        FitOnScreen(*this);
    }
}

void TMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (resizeAttached_)
        FormResize();
}

void TMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        GiveKeysToActiveWindow();
}

void TMainWindow::GiveKeysToActiveWindow()
{
    // While another window is active (a dialog, a text box of its own), these keys belong to
    // it; the tool windows beside the map share the main window's keys.
    const QWidget* current = QApplication::activeWindow();
    const bool active =
        isActiveWindow() || (current && current->property(SharesMainWindowKeys).toBool());
    Undo1->setShortcut(active ? QKeySequence(Qt::CTRL | Qt::Key_Z) : QKeySequence());
    Redo1->setShortcut(active ? QKeySequence(Qt::CTRL | Qt::Key_Y) : QKeySequence());
    SetEditShortcuts(active);
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    WMDropFiles(event->mimeData()->urls());
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Key preview: the window sees every key meant for it before the control with the focus.
    // A key a control passes on to its parent comes by again: only its first receiver counts.
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // While the user types into a text box, the editor's keys are the box's; the menus'
    // shortcuts stay the window's, as in any desktop program.
    if (event->type() == QEvent::KeyPress && watched == receiver && receiver->window() == this &&
        isActiveWindow() && !IsTextField(receiver)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ControlModifier)) {
            Guard([this] { CMDialogKey(); });
            return true;
        }
        bool consumed = false;
        Guard([&] { consumed = FormKeyDown(*key); });
        if (consumed)
            return true;
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // A notch of a wheel is 120; touchpads send smaller steps, which add up to notches.
        auto* wheel = static_cast<QWheelEvent*>(event);
        wheelRemainder_ += wheel->angleDelta().y();
        const int notches = wheelRemainder_ / 120;
        wheelRemainder_ -= notches * 120;
        // With Ctrl the wheel zooms about the cell under the pointer.
        if (wheel->modifiers() & Qt::ControlModifier) {
            bool zoomed = false;
            Guard(
                [&] { zoomed = mapView_->WheelZoom(notches, wheel->globalPosition().toPoint()); });
            if (zoomed)
                return true;
        } else if (mapView_->WheelScroll(-notches, wheel->globalPosition().toPoint())) {
            return true;
        }
        wheelRemainder_ = 0;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- what the model and the tileset report ------------------------------------------------------

void TMainWindow::UndoRedoAvailable(bool canUndo, bool canRedo)
{
    Undo1->setEnabled(canUndo);
    Redo1->setEnabled(canRedo);
    // "Undo Paint 12 cells (background)": what the command takes back.
    const QString undo = QString::fromStdString(map_.UndoName());
    const QString redo = QString::fromStdString(map_.RedoName());
    Undo1->setText(undo.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + undo);
    Redo1->setText(redo.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + redo);
    ShowCaption();
    for (TWindowPart* part : Parts())
        part->HistoryChanged();
}

void TMainWindow::LevelEdited()
{
    // Whatever changed it (the map, the object panel, the level properties, undo), what
    // describes the level follows.
    for (TWindowPart* part : Parts())
        part->LevelEdited();
}

void TMainWindow::StatisticsChanged(const TStats&)
{
    UpdateStatisticsPanels();
}

void TMainWindow::UpdateStatisticsPanels()
{
    const TStats& stats = map_.Stats();
    StatusPanels[StatusPanel::Statistics]->setText(
        QStringLiteral("Cry: %1  Heal: %2  Tre: %3  Key: %4/%5  Mon: %6")
            .arg(stats.Crystals)
            .arg(stats.HealingPotions)
            .arg(stats.Treasures)
            .arg(stats.SilverKeys)
            .arg(stats.GoldKeys)
            .arg(stats.Monsters));
    StatusPanels[StatusPanel::Points]->setText(QStringLiteral("Points: %1").arg(stats.Points));
    LayoutStatusPanels();
}

void TMainWindow::TilesetStatusChanged(const std::string& name)
{
    StatusPanels[StatusPanel::Tileset]->setText(QString::fromStdString(name));
    LayoutStatusPanels();
}

void TMainWindow::TilesetChanged()
{
    objectPanel_->DrawItemGlyphs();
    for (auto& kinds : state_.PresetIndex)
        kinds.fill(0);
    RefreshLevelProperties();
    ApplySelection();
}

void TMainWindow::TilesetWarning(const std::string& text)
{
    ShowMessage(text, "ZarboEditor", TMessageIcon::Warning);
}

void TMainWindow::TilesetNotice(const std::string& text)
{
    statusBar()->showMessage(QString::fromStdString(text), 15000);
}

void TMainWindow::ShowMessage(const std::string& text, const std::string& caption,
                              TMessageIcon icon)
{
    dialogs_.Message(this, QString::fromStdString(text), QString::fromStdString(caption), icon,
                     TButtons::Ok);
}

// --- window positions ---------------------------------------------------------------------------

QPoint TMainWindow::DialogPlace(const QWidget& dialog) const
{
    // Shown or placed, a dialog is where it is; else where it will open: over this window.
    if (dialog.windowHandle() || dialog.testAttribute(Qt::WA_Moved))
        return dialog.pos();
    const QSize size = dialog.size().expandedTo(dialog.sizeHint());
    return frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
}

std::int32_t TMainWindow::GuiValue(TGuiValue which) const
{
    switch (which) {
    case TGuiValue::MainWindowLeft:
        return x();
    case TGuiValue::MainWindowTop:
        return y();
    // The size asked for when it is still the one shown: at a scale such as 1.25 the size read
    // back may be a unit short, and the saved size would shrink at every start.
    case TGuiValue::MainWindowWidth:
        return std::abs(width() - requestedSize_.width()) <= 1 ? requestedSize_.width() : width();
    case TGuiValue::MainWindowHeight:
        return std::abs(height() - requestedSize_.height()) <= 1 ? requestedSize_.height()
                                                                 : height();
    case TGuiValue::AllLayersChecked:
        return state_.AllLayers ? 1 : 0;
    case TGuiValue::ShowConnectionsChecked:
        return mapView_->Display().Connections ? 1 : 0;
    case TGuiValue::UsePredefinedTilesChecked:
        return Usepredefinedtiles1->isChecked() ? 1 : 0;
    case TGuiValue::BlockPresetDialogLeft:
        return PresetDialog ? DialogPlace(*PresetDialog).x() : presetDialogLeft_;
    case TGuiValue::BlockPresetDialogTop:
        return PresetDialog ? DialogPlace(*PresetDialog).y() : presetDialogTop_;
    case TGuiValue::SetDialogLeft:
        return SetDialog ? DialogPlace(*SetDialog).x() : 365;
    case TGuiValue::SetDialogTop:
        return SetDialog ? DialogPlace(*SetDialog).y() : 188;
    case TGuiValue::LevelPropertiesDialogLeft:
        return LevelPropertiesDialog ? DialogPlace(*LevelPropertiesDialog).x()
                                     : levelPropertiesLeft_;
    case TGuiValue::LevelPropertiesDialogTop:
        return LevelPropertiesDialog ? DialogPlace(*LevelPropertiesDialog).y()
                                     : levelPropertiesTop_;
    }
    return 0;
}

void TMainWindow::SetGuiValue(TGuiValue which, std::int32_t value)
{
    switch (which) {
    case TGuiValue::MainWindowLeft:
        move(value, y());
        break;
    case TGuiValue::MainWindowTop:
        move(x(), value);
        break;
    case TGuiValue::MainWindowWidth:
        requestedSize_.setWidth(std::max(value, minimumWidth()));
        resize(requestedSize_.width(), height());
        break;
    case TGuiValue::MainWindowHeight:
        requestedSize_.setHeight(std::max(value, minimumHeight()));
        resize(width(), requestedSize_.height());
        break;
    case TGuiValue::AllLayersChecked:
        state_.AllLayers = value != 0;
        ShowEditMode();
        break;
    case TGuiValue::UsePredefinedTilesChecked:
        Usepredefinedtiles1->setChecked(value != 0);
        break;
    case TGuiValue::ShowConnectionsChecked: {
        TDrawOptions display = mapView_->Display();
        display.Connections = value != 0;
        Showconnections1->setChecked(display.Connections);
        mapView_->SetDisplay(display);
        break;
    }
    case TGuiValue::BlockPresetDialogLeft:
        presetDialogLeft_ = value;
        if (PresetDialog)
            PresetDialog->move(value, PresetDialog->y());
        break;
    case TGuiValue::BlockPresetDialogTop:
        presetDialogTop_ = value;
        if (PresetDialog)
            PresetDialog->move(PresetDialog->x(), value);
        break;
    case TGuiValue::SetDialogLeft:
        if (SetDialog)
            SetDialog->move(value, SetDialog->y());
        break;
    case TGuiValue::SetDialogTop:
        if (SetDialog)
            SetDialog->move(SetDialog->x(), value);
        break;
    case TGuiValue::LevelPropertiesDialogLeft:
        levelPropertiesLeft_ = value;
        if (LevelPropertiesDialog)
            LevelPropertiesDialog->move(value, LevelPropertiesDialog->y());
        break;
    case TGuiValue::LevelPropertiesDialogTop:
        levelPropertiesTop_ = value;
        if (LevelPropertiesDialog)
            LevelPropertiesDialog->move(LevelPropertiesDialog->x(), value);
        break;
    }
}
