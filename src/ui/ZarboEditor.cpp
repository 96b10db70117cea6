// The program entry.
#include "game/paths.h"
#include "ui/dialogs.h"
#include "ui/startup.h"

#include <QApplication>
#include <QProxyStyle>

namespace {

// Hints appear half a second after the pointer comes to rest.
class EditorStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZarboEditor"));
    QApplication::setStyle(new EditorStyle);

    TQtDialogs dialogs;
    TEditor editor(dialogs, ExecutableFolder(), QApplication::arguments());
    editor.MainWindow->show();
    return QApplication::exec();
}
