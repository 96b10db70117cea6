#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window of a script running on the level: what it prints as it prints it, and a Stop
// button; when it ends, how it ended, and Close. While the script runs the editor takes no
// other command: the level must be the one the script was given when its result comes back.
class TScriptRunWindow : public QDialog
{
public:
    explicit TScriptRunWindow(QWidget* parent);

    void Started(const QString& name);
    void Print(const QString& text);
    void Ended(const QString& outcome);
    bool Running() const { return running_; }

    std::function<void()> OnStop;

    QLabel* lbStatus = nullptr;
    QPlainTextEdit* edOutput = nullptr;
    QPushButton* btnStop = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool running_ = false;
};
