/*
 * Lays out the page once and passes clicks on through the std::function members. ShowGame and
 * ShowRecent then rewrite texts, visibility and enabled state from their arguments alone; they
 * touch different widgets, so they can be called again and in either order. A recent level's
 * number travels as item data from ShowRecent to the click handler. The callbacks must be assigned
 * before the user can click, because calling an empty std::function throws.
 */
#include "ui/start_page.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Until the first ShowGame and ShowRecent, all buttons are enabled, the game label is empty and
// the recent list is visible without entries.
TStartPage::TStartPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartPage"));
    // A child widget paints no background by default, so what lies behind the page would show
    // through.
    setAutoFillBackground(true);
    auto* title = new QLabel(QStringLiteral("Zarbo Mirel Level Editor"), this);
    QFont large = title->font();
    large.setPointSize(large.pointSize() + 6);
    large.setBold(true);
    title->setFont(large);
    title->setWordWrap(true);
    lbGame = new QLabel(this);
    lbGame->setObjectName(QStringLiteral("lbGame"));
    lbGame->setWordWrap(true);
    // Lets the user mark and copy the paths shown here.
    lbGame->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnOpenLevel = new QPushButton(QStringLiteral("Open level... (Ctrl+O)"), this);
    btnOpenLevel->setObjectName(QStringLiteral("btnOpenLevel"));
    btnAllLevels = new QPushButton(QStringLiteral("All levels..."), this);
    btnAllLevels->setObjectName(QStringLiteral("btnAllLevels"));
    btnAllLevels->setToolTip(QStringLiteral("Every level of the game at a glance"));
    btnChooseGameFolder = new QPushButton(QStringLiteral("Choose game folder..."), this);
    btnChooseGameFolder->setObjectName(QStringLiteral("btnChooseGameFolder"));
    btnChooseGameFolder->setToolTip(QStringLiteral("The folder that holds the game's ZARBO.DAT"));
    btnCreateDemo = new QPushButton(QStringLiteral("Create the demo game..."), this);
    btnCreateDemo->setObjectName(QStringLiteral("btnCreateDemo"));
    btnCreateDemo->setToolTip(
        QStringLiteral("Writes a small game of nine levels into a folder you choose, to try "
                       "the editor on"));
    lbDemo = new QLabel(this);
    lbDemo->setObjectName(QStringLiteral("lbDemo"));
    lbDemo->setWordWrap(true);
    lbDemo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbRecent = new QLabel(QStringLiteral("Levels opened last:"), this);
    lstRecent = new QListWidget(this);
    lstRecent->setObjectName(QStringLiteral("lstRecent"));
    lstRecent->setMaximumHeight(180);

    // One button a row, as wide as its caption: in the narrowest window none is cut.
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnOpenLevel, btnAllLevels, btnChooseGameFolder, btnCreateDemo})
        buttons->addWidget(button, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(title);
    layout->addWidget(lbGame);
    layout->addLayout(buttons);
    layout->addWidget(lbDemo);
    layout->addWidget(lbRecent);
    layout->addWidget(lstRecent);
    // Takes up the spare height, so the rows stay together at the top.
    layout->addStretch();

    // The lambdas look up the member at the click, so a callback can be assigned or replaced after
    // construction.
    connect(btnOpenLevel, &QPushButton::clicked, this, [this] { OnOpenLevel(); });
    connect(btnAllLevels, &QPushButton::clicked, this, [this] { OnShowAllLevels(); });
    connect(btnChooseGameFolder, &QPushButton::clicked, this, [this] { OnChooseGameFolder(); });
    connect(btnCreateDemo, &QPushButton::clicked, this, [this] { OnCreateDemo(); });
    // One click is enough to open. The number comes from the item's data, so the text can change
    // its form freely.
    connect(lstRecent, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnOpenRecent(item->data(Qt::UserRole).toInt()); });
}

void TStartPage::ShowGame(const QString& folder, bool gameFound, const QString& settingsFile,
                          const QString& demoFolder)
{
    // Compared as text, so both paths have to be spelled alike to count as the same folder.
    const bool isDemo = gameFound && folder == demoFolder;
    // Both values go into a single arg call, which fills the markers in one pass: a folder name
    // that contains "%2" is shown unchanged.
    lbGame->setText(
        gameFound
            ? QStringLiteral("Game folder: %1%2")
                  .arg(folder, isDemo ? QStringLiteral(" (the demo game)") : QString())
            : QStringLiteral("No game was found: %1 holds no game data (ZARBO.DAT). Choose the "
                             "folder of your Zarbo Mirel game, or create the demo game to try "
                             "the editor. The choice is kept in %2.")
                  .arg(folder, settingsFile));
    lbDemo->setText(QStringLiteral("The demo game is in %1.").arg(demoFolder));
    // Shown only when there is a demo game and it is not the one in use, as the line above already
    // says so in that case.
    lbDemo->setVisible(!demoFolder.isEmpty() && !isDemo);
    // Opening needs a game; choosing a folder and creating the demo stay enabled, since they are
    // the ways to get one.
    btnOpenLevel->setEnabled(gameFound);
    btnAllLevels->setEnabled(gameFound);
}

void TStartPage::ShowRecent(const std::vector<std::pair<int, QString>>& levels)
{
    lstRecent->clear();
    for (const auto& [level, name] : levels) {
        // Given the list as parent, the item is appended and owned by it, so the order of the
        // argument is kept and clear() deletes it. The name is filled in last, so a percent sign
        // in it is not taken for a marker.
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2").arg(level).arg(name), lstRecent);
        item->setData(Qt::UserRole, level);
    }
    // The heading goes with the list, so no caption stands over nothing.
    lbRecent->setVisible(!levels.empty());
    lstRecent->setVisible(!levels.empty());
}
