/*
 * Builds the search window and translates between its widgets and the values a search works with.
 * The window does no searching: its buttons call the callbacks of the owner, which reads the
 * request through What, With and Where and reports back through ShowResult. The Tile and Object
 * buttons decide which half of the widgets counts, both for what ShowKind enables and for what
 * What and With return. SetChoices supplies the object lists, which are empty until then.
 */
#include "ui/find_replace_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, with its own type, so that a widget can be made, named and
// stored in one expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QSpinBox* TileBox(QWidget* parent, const char* name)
{
    auto* box = Named(new QSpinBox(parent), name);
    // The range is that of one byte, so the casts to std::uint8_t in What and With lose nothing.
    box->setRange(0, 255);
    box->setToolTip(QStringLiteral("A tile number: 0 to 239 in the tileset, 255 for none"));
    return box;
}

} // namespace

TFindReplaceDialog::TFindReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindReplaceDialog"));
    setWindowTitle(QStringLiteral("Find and replace"));
    // The main window stays usable while this one is open, which taking the current tile from the
    // palette or the map depends on.
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* find = new QGroupBox(QStringLiteral("Find"), this);
    auto* findGrid = new QGridLayout(find);
    // Radio buttons with the same parent exclude each other, so these two need no button group,
    // and watching one of them is enough to notice a change of either.
    rbFindTile = Named(new QRadioButton(QStringLiteral("Tile"), find), "rbFindTile");
    rbFindObject = Named(new QRadioButton(QStringLiteral("Object"), find), "rbFindObject");
    rbFindTile->setChecked(true);
    cbxFindLayer = Named(new QComboBox(find), "cbxFindLayer");
    // What casts the row to TFindLayer, so the order of these entries must follow the values of
    // that enum. A new entry or a new order has to be made in both places.
    cbxFindLayer->addItems({QStringLiteral("Background"), QStringLiteral("Foreground"),
                            QStringLiteral("Hidden"), QStringLiteral("Any layer")});
    // Starts on "Any layer", the last of the four rows, counted from 0.
    cbxFindLayer->setCurrentIndex(3);
    seFindTile = TileBox(find, "seFindTile");
    btnFindCurrentTile =
        Named(new QPushButton(QStringLiteral("Current tile"), find), "btnFindCurrentTile");
    btnFindCurrentTile->setToolTip(
        QStringLiteral("The tile picked in the palette or copied from the map (middle button)"));
    cbxFindObject = Named(new QComboBox(find), "cbxFindObject");
    cbxFindObject->setMaxVisibleItems(20);
    findGrid->addWidget(rbFindTile, 0, 0);
    findGrid->addWidget(cbxFindLayer, 0, 1);
    findGrid->addWidget(seFindTile, 0, 2);
    findGrid->addWidget(btnFindCurrentTile, 0, 3);
    findGrid->addWidget(rbFindObject, 1, 0);
    findGrid->addWidget(cbxFindObject, 1, 1, 1, 3);
    layout->addWidget(find);

    auto* with = new QGroupBox(QStringLiteral("Replace with"), this);
    auto* withGrid = new QGridLayout(with);
    seWithTile = TileBox(with, "seWithTile");
    btnWithCurrentTile =
        Named(new QPushButton(QStringLiteral("Current tile"), with), "btnWithCurrentTile");
    cbxWithObject = Named(new QComboBox(with), "cbxWithObject");
    cbxWithObject->setMaxVisibleItems(20);
    withGrid->addWidget(new QLabel(QStringLiteral("Tile:"), with), 0, 0);
    withGrid->addWidget(seWithTile, 0, 1);
    withGrid->addWidget(btnWithCurrentTile, 0, 2);
    withGrid->addWidget(new QLabel(QStringLiteral("Object:"), with), 1, 0);
    withGrid->addWidget(cbxWithObject, 1, 1, 1, 2);
    layout->addWidget(with);

    auto* whereRow = new QHBoxLayout;
    whereRow->addWidget(new QLabel(QStringLiteral("Where:"), this));
    cbxWhere = Named(new QComboBox(this), "cbxWhere");
    // Tied to TFindWhere by its order in the same way, through the cast in Where.
    cbxWhere->addItems({QStringLiteral("The rectangle last drawn"), QStringLiteral("This level"),
                        QStringLiteral("Every level")});
    // Starts on "This level", so reaching every level takes a deliberate choice.
    cbxWhere->setCurrentIndex(1);
    whereRow->addWidget(cbxWhere, 1);
    btnFind = Named(new QPushButton(QStringLiteral("Find"), this), "btnFind");
    // Enter in one of the number boxes starts a search and not a replacement.
    btnFind->setDefault(true);
    btnReplace = Named(new QPushButton(QStringLiteral("Replace all"), this), "btnReplace");
    whereRow->addWidget(btnFind);
    whereRow->addWidget(btnReplace);
    layout->addLayout(whereRow);

    lbResult = Named(new QLabel(this), "lbResult");
    layout->addWidget(lbResult);
    mSummary = Named(new QPlainTextEdit(this), "mSummary");
    // Output only: ShowResult writes it, while the remap table below is for the user to edit.
    mSummary->setReadOnly(true);
    mSummary->setMaximumHeight(90);
    layout->addWidget(mSummary);

    auto* remap = new QGroupBox(QStringLiteral("Remap tiles"), this);
    auto* remapLayout = new QVBoxLayout(remap);
    auto* remapHelp = new QLabel(
        QStringLiteral("One \"old new\" pair a line; every level drawn with this level's "
                       "tileset is renumbered, each layer on its own."),
        remap);
    remapHelp->setWordWrap(true);
    remapLayout->addWidget(remapHelp);
    mRemapTable = Named(new QPlainTextEdit(remap), "mRemapTable");
    mRemapTable->setMaximumHeight(70);
    remapLayout->addWidget(mRemapTable);
    auto* remapButtons = new QHBoxLayout;
    btnLoadRemapTable =
        Named(new QPushButton(QStringLiteral("Load table..."), remap), "btnLoadRemapTable");
    btnRemap = Named(new QPushButton(QStringLiteral("Remap tiles..."), remap), "btnRemap");
    remapButtons->addWidget(btnLoadRemapTable);
    remapButtons->addStretch(1);
    remapButtons->addWidget(btnRemap);
    remapLayout->addLayout(remapButtons);
    layout->addWidget(remap);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    // The Close button of the box has the reject role, so its click arrives as rejected. Closing
    // only hides the window, and the entries are still there when it is shown again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    // A button whose callback is not set does nothing. The slots below capture this and look up
    // the member at the click, so the owner may set or change a callback after construction.
    auto call = [](const std::function<void()>& callback) {
        if (callback)
            callback();
    };
    connect(btnFind, &QPushButton::clicked, this, [this, call] { call(OnFind); });
    connect(btnReplace, &QPushButton::clicked, this, [this, call] { call(OnReplace); });
    connect(btnRemap, &QPushButton::clicked, this, [this, call] { call(OnRemap); });
    connect(btnLoadRemapTable, &QPushButton::clicked, this,
            [this, call] { call(OnLoadRemapTable); });
    // The flag tells the owner which side asked: true for the tile to find, false for the one to
    // replace it with. It has the same sense as the first parameter of SetTile, so the owner can
    // pass it straight back.
    connect(btnFindCurrentTile, &QPushButton::clicked, this, [this] {
        if (OnTakeCurrentTile)
            OnTakeCurrentTile(true);
    });
    connect(btnWithCurrentTile, &QPushButton::clicked, this, [this] {
        if (OnTakeCurrentTile)
            OnTakeCurrentTile(false);
    });
    connect(rbFindTile, &QRadioButton::toggled, this, [this] { ShowKind(); });
    // The Tile button was checked before the signal was connected, so the first state has to be
    // set by hand.
    ShowKind();
}

void TFindReplaceDialog::ShowKind()
{
    const bool tile = rbFindTile->isChecked();
    // The casts give the list a single element type, which a braced list in a for loop needs.
    // Widgets of the other kind are only disabled and keep their values, so switching back and
    // forth loses no entry.
    for (QWidget* widget :
         {static_cast<QWidget*>(cbxFindLayer), static_cast<QWidget*>(seFindTile),
          static_cast<QWidget*>(btnFindCurrentTile), static_cast<QWidget*>(seWithTile),
          static_cast<QWidget*>(btnWithCurrentTile)})
        widget->setEnabled(tile);
    cbxFindObject->setEnabled(!tile);
    cbxWithObject->setEnabled(!tile);
}

void TFindReplaceDialog::SetChoices(std::vector<TFindChoice> find, std::vector<TReplaceChoice> with)
{
    // Read before the lists are cleared, since clearing sets the current row to -1.
    const int findRow = cbxFindObject->currentIndex(), withRow = cbxWithObject->currentIndex();
    // The choices are kept beside the combo boxes in the same order, because What and With use the
    // row as an index into them. Changing one without the other would make a label stand for a
    // different object.
    findChoices_ = std::move(find);
    withChoices_ = std::move(with);
    cbxFindObject->clear();
    for (const TFindChoice& choice : findChoices_)
        cbxFindObject->addItem(QString::fromStdString(choice.Label));
    cbxWithObject->clear();
    for (const TReplaceChoice& choice : withChoices_)
        cbxWithObject->addItem(QString::fromStdString(choice.Label));
    // The selection is kept by row, not by label: row 3 stays row 3 even if another object now
    // stands there. A row of -1, as before the first filling, becomes 0.
    cbxFindObject->setCurrentIndex(std::max(findRow, 0));
    cbxWithObject->setCurrentIndex(std::max(withRow, 0));
}

TFindWhat TFindReplaceDialog::What() const
{
    if (rbFindTile->isChecked())
        return TFindWhat::TileOn(static_cast<TFindLayer>(cbxFindLayer->currentIndex()),
                                 static_cast<std::uint8_t>(seFindTile->value()));
    const int row = cbxFindObject->currentIndex();
    // With no usable row, as before SetChoices was called, the search falls back to AnyOf(ckItem)
    // instead of reading past the list.
    if (row < 0 || row >= static_cast<int>(findChoices_.size()))
        return TFindWhat::AnyOf(ckItem);
    return findChoices_[static_cast<std::size_t>(row)].What;
}

// Follows the Tile button just as What does, so the two describe the same kind when read one after
// the other.
TReplaceWith TFindReplaceDialog::With() const
{
    // The first value marks a tile replacement. For objects it is false and the code comes last,
    // with NoCode when no row can be used.
    if (rbFindTile->isChecked())
        return {true, static_cast<std::uint8_t>(seWithTile->value()), 0};
    const int row = cbxWithObject->currentIndex();
    if (row < 0 || row >= static_cast<int>(withChoices_.size()))
        return {false, 0, NoCode};
    return {false, 0, withChoices_[static_cast<std::size_t>(row)].Code};
}

TFindWhere TFindReplaceDialog::Where() const
{
    return static_cast<TFindWhere>(cbxWhere->currentIndex());
}

// With what true the tile goes to the find side, otherwise to the replace side. The spin box keeps
// it in range, so 300 would become 255 and -1 would become 0.
void TFindReplaceDialog::SetTile(bool what, int tile)
{
    (what ? seFindTile : seWithTile)->setValue(tile);
}

// Both texts are replaced, not added to, so nothing of an earlier result stays. An empty summary
// clears the box.
void TFindReplaceDialog::ShowResult(const QString& line, const QString& summary)
{
    lbResult->setText(line);
    mSummary->setPlainText(summary);
}
