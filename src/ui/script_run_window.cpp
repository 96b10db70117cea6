/*
 * Shows a script's output and state, and passes on the wish to stop it. The window runs nothing
 * itself: its user calls Started, Print as text arrives, then Ended, and sets OnStop. running_
 * decides what the one button and closing the window do.
 */
#include "ui/script_run_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TScriptRunWindow::TScriptRunWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScriptRunWindow"));
    setWindowModality(Qt::ApplicationModal);
    resize(560, 360);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setWordWrap(true);
    edOutput = new QPlainTextEdit(this);
    edOutput->setObjectName(QStringLiteral("edOutput"));
    edOutput->setReadOnly(true);
    edOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnStop = new QPushButton(this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbStatus);
    layout->addWidget(edOutput, 1);
    layout->addWidget(btnStop, 0, Qt::AlignRight);
    // One button does both jobs; running_ is read at the click, so it always fits the label set by
    // Started or Ended.
    connect(btnStop, &QPushButton::clicked, this, [this] {
        if (running_ && OnStop)
            OnStop();
        else if (!running_)
            close();
    });
}

void TScriptRunWindow::Started(const QString& name)
{
    running_ = true;
    setWindowTitle(QStringLiteral("Running %1").arg(name));
    lbStatus->setText(QStringLiteral("%1 is running on the level...").arg(name));
    edOutput->clear();
    btnStop->setText(QStringLiteral("Stop"));
    btnStop->setFocus();
}

void TScriptRunWindow::Print(const QString& text)
{
    // Text comes in pieces that may end in mid-line. Inserting at the end joins them, where
    // appendPlainText would start a new paragraph each time.
    edOutput->moveCursor(QTextCursor::End);
    edOutput->insertPlainText(text);
    edOutput->verticalScrollBar()->setValue(edOutput->verticalScrollBar()->maximum());
}

void TScriptRunWindow::Ended(const QString& outcome)
{
    running_ = false;
    setWindowTitle(QStringLiteral("Script"));
    lbStatus->setText(outcome);
    btnStop->setText(QStringLiteral("Close"));
    btnStop->setFocus();
}

void TScriptRunWindow::closeEvent(QCloseEvent* event)
{
    // Closing a running script's window stops the script, as Stop does.
    if (running_ && OnStop)
        OnStop();
    event->accept();
}

void TScriptRunWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape with reject(), which hides the window without a closeEvent, and
    // the script would run on.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
