#pragma once

#include <QDialog>

class QImage;
class QListWidget;
class QPushButton;

// "Restore from history": the versions the saves of the open level kept, newest first, each
// with its time, a picture of the whole level and what restoring it would change. Restore
// closes it with the version chosen; the window does the restoring.
class THistoryDialog : public QDialog
{
public:
    explicit THistoryDialog(QWidget* parent);

    void AddVersion(const QString& time, const QString& summary, const QImage& picture);
    // The row chosen, or -1.
    int Chosen() const;

    QListWidget* lstVersions = nullptr;
    QPushButton* btnRestore = nullptr;
    QPushButton* btnCancel = nullptr;
};
