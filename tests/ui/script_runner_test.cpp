// Map > Run script... as a modder uses it: the script's changes come back as one undo step named
// after it, Ctrl+Z gives back the exact bytes, and a script that fails or runs too long changes
// nothing.

#include "ui/editor_fixture.h"
#include "ui/script_run_window.h"
#include "ui/script_runner.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <fstream>

namespace {

class ScriptRunnerTest : public EditorTest
{
protected:
    TScriptRunner& Runner() { return Part<TScriptRunner>("ScriptRunner"); }
    // A script in the test's folder, run through the menu and its file dialog.
    void RunScript(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        std::ofstream(path) << text;
        dialogs.fileNames.push_back(QString::fromStdString(path));
        Action("Runscript1")->trigger();
        ASSERT_NE(Runner().Window(), nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !Runner().Running(); }, 20000));
        QApplication::processEvents(); // the process's end is handled
        ASSERT_TRUE(WaitUntil([&] { return !Runner().Window()->Running(); }, 5000));
    }
    QString Outcome() { return Runner().Window()->lbStatus->text(); }
    std::string Bytes() { return Map().ExportToBytes(editor->Tileset); }
    // A Python script that sets the background tile of a cell in the map file it is given,
    // byte by byte: no module needed, whatever build runs it.
    static std::string SetBackground(int x, int y, int tile)
    {
        const std::size_t offset =
            4 + sizeof(TLevelRecords) +
            (static_cast<std::size_t>(x) * MapHeight + static_cast<std::size_t>(y)) *
                sizeof(TMapCell);
        return "import sys\n"
               "path = sys.argv[1]\n"
               "data = bytearray(open(path, 'rb').read())\n"
               "data[" +
               std::to_string(offset) + "] = " + std::to_string(tile) +
               "\n"
               "print('painted one cell')\n"
               "open(path, 'wb').write(data)\n";
    }
};

} // namespace

TEST_F(ScriptRunnerTest, AScriptsChangesAreOneUndoStepNamedAfterIt)
{
    Start();
    OpenLevel(2);
    const std::string before = Bytes();
    RunScript("tidy.py", SetBackground(7, 9, 42));
    EXPECT_EQ(Map().Cell(7, 9).Background, 42);
    EXPECT_EQ(Map().UndoName(), "tidy.py");
    EXPECT_EQ(Map().HistorySteps().size(), 1u);
    EXPECT_TRUE(Outcome().startsWith(QStringLiteral("tidy.py: 1 cell"))) << Outcome().toStdString();
    EXPECT_TRUE(
        Runner().Window()->edOutput->toPlainText().contains(QStringLiteral("painted one cell")));
    EXPECT_TRUE(Window().windowTitle().endsWith(u'*'));
    SaveLook(*Runner().Window(), QStringLiteral("script-window"));
    Runner().Window()->close();
    Action("Undo1")->trigger();
    EXPECT_EQ(Bytes(), before);
    // The script is offered again among the last ones run.
    EXPECT_EQ(editor->Settings.RecentScripts.front(), folder / "tidy.py");
}

TEST_F(ScriptRunnerTest, AScriptThatFailsOrRunsTooLongChangesNothing)
{
    Start();
    OpenLevel(2);
    const std::string before = Bytes();
    RunScript("broken.py", SetBackground(7, 9, 42) + "raise SystemExit(3)\n");
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(Map().CanUndo());
    EXPECT_TRUE(Outcome().contains(QStringLiteral("failed (exit code 3)")))
        << Outcome().toStdString();

    RunScript("quiet.py", "print('nothing to do')\n");
    EXPECT_FALSE(Map().CanUndo());
    EXPECT_TRUE(Outcome().contains(QStringLiteral("changed nothing"))) << Outcome().toStdString();

    editor->Settings.ScriptTimeLimit = 1;
    RunScript("slow.py", SetBackground(7, 9, 42) + "import time\ntime.sleep(60)\n");
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(Outcome().contains(QStringLiteral("stopped after 1 seconds")))
        << Outcome().toStdString();
}

TEST_F(ScriptRunnerTest, AScriptUsesTheModuleOnTheEditorsLevel)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "python3 cannot load the sanitizer build's module without its runtime";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "python3 cannot load the sanitizer build's module without its runtime";
#endif
#endif
    Start();
    OpenLevel(2);
    RunScript("border.py", "import zarbo\n"
                           "level = zarbo.editor_level()\n"
                           "level.paint(0, 0, 240, 1, 1, 5)\n"
                           "level.place_item(10, 40, 3)\n"
                           "level.write()\n");
    EXPECT_EQ(Map().Cell(100, 0).Foreground, 5);
    EXPECT_EQ(Map().Cell(10, 40).FunctionCode, ItemInfo[3].Code);
    EXPECT_EQ(Map().UndoName(), "border.py")
        << Outcome().toStdString() << "\n"
        << Runner().Window()->edOutput->toPlainText().toStdString();
}
