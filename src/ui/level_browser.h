#pragma once

#include "editor/level_survey.h"
#include "ui/window_part.h"

#include <QElapsedTimer>
#include <cstdint>
#include <optional>

class QAction;
class QFileSystemWatcher;
class QMenu;
class QTimer;
class TArchive;
class TLevelBrowserWindow;
class TMap;
class TRenderer;
class TToolWindowPlace;

// The level browser (View > All levels..., and the start page): every slot of the game at a
// glance in a window beside the map, its pictures read and drawn a few at a time so the window
// always answers, kept current while this editor, the command line or another editor saves;
// a level opened from it, copied into another slot or swapped with one.
class TLevelBrowser : public TWindowPart
{
public:
    TLevelBrowser(QWidget& window, IWindowHost& host, TMap& map, TArchive& archive,
                  const TRenderer& renderer);

    void AddMenuItems(QMenu& view);
    void ShowWindow();
    void LevelReplaced() override;
    void HistoryChanged() override;
    void GameReplaced() override;

    // For the tests and the benchmark: the window once opened, the survey and whether it is
    // still reading.
    TLevelBrowserWindow* Window() const { return window_; }
    const TLevelSurvey& Survey() const { return survey_; }
    bool Reading() const;
    // The longest a slice of reading held the window, in milliseconds, since it was opened.
    double LongestSlice() const { return longestSlice_; }

private:
    // The archive's file as last surveyed: a new stamp means someone wrote it.
    struct TStamp
    {
        std::int64_t Size = 0, ModifiedNs = 0, Inode = 0;
        bool operator==(const TStamp&) const = default;
    };
    std::optional<TStamp> ArchiveStamp() const;
    // Reads the game again when its file changed since the last survey (or always, forced).
    void Resurvey(bool force);
    // A slice of reading, a few milliseconds long, then the window's events go first.
    void ReadSome();
    void MarkOpenLevel();
    void WatchArchive();

    void Open(int level);
    void AskCopy(int from);
    void AskSwap(int level);
    void Dropped(int from, int to);
    // The question before a copy or swap, the tileset question where the tilesets differ;
    // then the write, and the open level offered for reload when its slot was replaced.
    void Copy(int from, int to);
    void Swap(int a, int b);
    bool TilesetQuestion(int level, int slot);
    // After the question: the tileset questions, the open level's unsaved changes saved first
    // when they are to go with it, then the write.
    void Confirmed(bool swap, int a, int b);
    // Copies a into slot b, or swaps them, refused when either slot changed since it was read
    // (but for savedNow, which this editor has just saved).
    void Write(bool swap, int a, int b, int savedNow);
    QString Label(int level) const;
    // "3  Great Hall" for each slot, for the user to pick one.
    QStringList SlotChoices() const;
    // The slot a choice of another slot starts at: the next one.
    int OtherSlot(int level) const;


    IWindowHost& host_;
    TMap& map_;
    TArchive& archive_;
    const TRenderer& renderer_;
    QWidget& windowWidget_;
    TLevelBrowserWindow* window_ = nullptr; // made when first opened
    TToolWindowPlace* place_ = nullptr;
    QTimer* reader_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QAction* Alllevels1 = nullptr;
    TLevelSurvey survey_;
    std::optional<TStamp> surveyed_; // the archive's stamp when the survey began
    double longestSlice_ = 0;
};
