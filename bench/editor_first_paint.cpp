// Start to first painted frame: the editor's own start-up with a map file on the command line,
// ending as soon as the map view has painted the level. Timed as a whole process, e.g.
//   hyperfine 'build/bench/editor_first_paint level.zmm'   (with a display, or under xvfb-run)

#include "game/paths.h"
#include "ui/dialogs.h"
#include "ui/image_view.h"
#include "ui/startup.h"

#include <QApplication>
#include <QTimer>

namespace {

class QuitAfterPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZarboEditor"));
    TQtDialogs dialogs;
    TEditor editor(dialogs, ExecutableFolder(), QApplication::arguments());
    QuitAfterPaint quit;
    editor.MainWindow->findChild<QWidget*>(QStringLiteral("MapCanvas"))->installEventFilter(&quit);
    editor.MainWindow->show();
    return QApplication::exec();
}
