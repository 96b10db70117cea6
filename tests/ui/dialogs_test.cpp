// The editor's real message boxes, as the user gets them.
#include "ui/dialogs.h"
#include "ui/editor_fixture.h"

#include <QMessageBox>
#include <QTimer>

// A question opens above every window of the editor, the preset window (which stays on top)
// included: it can be seen and answered.
TEST(QtDialogs, AQuestionOpensAboveEveryWindow)
{
    QWidget onTop;
    onTop.setWindowFlag(Qt::WindowStaysOnTopHint);
    onTop.show();
    TQtDialogs dialogs;
    bool above = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        above = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(QMessageBox::No)->click();
    });
    const TAnswer answer =
        dialogs.Message(nullptr, QStringLiteral("Do you really want to quit?"),
                        QStringLiteral("ZarboEditor"), TMessageIcon::Question, TButtons::YesNo);
    EXPECT_EQ(answer, TAnswer::No);
    EXPECT_TRUE(above);
}
