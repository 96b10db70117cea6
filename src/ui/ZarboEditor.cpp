// The program entry.
#include "game/install_layout.h"
#include "game/paths.h"
#include "ui/dialogs.h"
#include "ui/startup.h"
#include "zarbo_version.h"

#include <QApplication>
#include <QProxyStyle>
#include <iostream>
#include <string_view>

namespace {

// Hints appear half a second after the pointer comes to rest.
class EditorStyle : public QProxyStyle
{
public:
    // Only the tooltip delay is answered here, in milliseconds; other hints go to the style
    // underneath, so the platform's look stays as it is.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Goes to standard output for --help, and to standard error after an unknown option.
constexpr const char* Usage = "Usage: ZarboEditor [MAPFILE]\n"
                              "The Zarbo Mirel level editor; opens MAPFILE (a .zmm map file) when "
                              "given.\n"
                              "  --help     show this text\n"
                              "  --version  show the version\n"
                              "Qt's own options (such as -platform) are accepted too.\n";

// Qt's own command-line options, taken by QApplication (with one or two dashes).
bool IsQtOption(std::string_view argument)
{
    // The names stand here without dashes or values, since IsQtOption strips both before it
    // compares. An option missing from this list is refused by main before Qt can see it.
    static constexpr std::string_view QtOptions[] = {"platform",
                                                     "platformpluginpath",
                                                     "platformtheme",
                                                     "plugin",
                                                     "qwindowgeometry",
                                                     "qwindowicon",
                                                     "qwindowtitle",
                                                     "reverse",
                                                     "session",
                                                     "style",
                                                     "stylesheet",
                                                     "widgetcount",
                                                     "qmljsdebugger",
                                                     "display",
                                                     "geometry",
                                                     "title",
                                                     "visual",
                                                     "name",
                                                     "ncols",
                                                     "cmap",
                                                     "nograb",
                                                     "dograb",
                                                     "sync",
                                                     "graphicssystem",
                                                     "fn",
                                                     "font",
                                                     "bg",
                                                     "background",
                                                     "fg",
                                                     "foreground",
                                                     "btn",
                                                     "button",
                                                     "im",
                                                     "inputstyle",
                                                     "testability"};
    // Removes any number of dashes. A lone "-" ends up empty, matches no name and is therefore
    // reported as unknown.
    while (argument.starts_with('-'))
        argument.remove_prefix(1);
    // Cuts off a value given with an equals sign: "--style=fusion" is compared as "style". Without
    // one, find returns npos and the whole text is kept.
    argument = argument.substr(0, argument.find('='));
    for (const std::string_view option : QtOptions)
        if (argument == option)
            return true;
    return false;
}

} // namespace

// Checks the whole command line first, then builds the application and runs it. The exit code is 0
// for --help and --version, 2 for an unknown option, and otherwise what the event loop returns.
int main(int argc, char** argv)
{
    // Answered before any window exists, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        // The first argument that decides wins: "--version --help" prints only the version. The
        // value in "-platform xcb" has no dash, so it passes like a file name.
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "ZarboEditor " << ZarboVersion << "\n";
            return 0;
        }
        if (argument.starts_with('-') && !IsQtOption(argument)) {
            std::cerr << "ZarboEditor: unknown option " << argument << "\n" << Usage;
            return 2;
        }
    }
    // The constructor removes the options Qt recognises from argc and argv, so the check above has
    // to run before it to see them all.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZarboEditor"));
    QApplication::setApplicationVersion(QString::fromLatin1(ZarboVersion));
    // Read after construction, so the list holds the program name and what Qt left over, such as
    // the map file.
    const QStringList arguments = QApplication::arguments();
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new EditorStyle);

    // Declared before the editor, which is handed a reference to it. Locals are destroyed in
    // reverse order: the editor goes first, then the dialogs, then the application.
    TQtDialogs dialogs;
    TEditor editor(dialogs, ChooseInstallLayout(ExecutableFolder()), arguments);
    editor.MainWindow->show();
    // Returns when the event loop ends; the editor must stay alive until then, which it does as a
    // local of main.
    return QApplication::exec();
}
