/*
 * Builds the level properties window and edits the loaded level's shoot delay, animations, special
 * tiles and monster types. Values go from map_ into the controls through RefreshFromLevel and the
 * Show methods, and come back through handlers that hand the changed value or record to a setter
 * of map_ at once, with no OK button between. The current row of each list decides which record
 * the controls beside it stand for. Updating and the signal blockers keep the filling of controls
 * from being stored as an edit. The constructor only builds, so RefreshFromLevel must run before
 * the window shows a level.
 */
#include "ui/level_props_dialog.h"

#include "editor/level_properties.h"
#include "game/archive.h"
#include "level/map.h"
#include "render/block_image.h"
#include "tiles/tileset.h"
#include "ui/image_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int TileSide = 32;

// A label whose right edge stops short of the control it names, however wide the face makes it.
QLabel* LabelBefore(QWidget* parent, const QString& text, const QWidget* control)
{
    // The control must already be in place and share this parent, since its position is read here.
    // The label is sized before it is moved because its width sets its left edge: a control at 120
    // and a label 100 wide give 14, which leaves a gap of 6.
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(control->x() - label->width() - 6,
                control->y() + (control->height() - label->height()) / 2);
    return label;
}

QLabel* LabelAt(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(left, top);
    return label;
}

// Callers pass 255 for tile indexes and 65535 for the larger numbers, so the casts to 16 bits in
// MonsterPropertyChange lose nothing.
QSpinBox* Spin(QWidget* parent, const char* name, int left, int top, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, maximum); // a number out of range cannot be typed, so none is wrapped
    // The value counts once typing ends (or an arrow is pressed): a last index typed digit by
    // digit would otherwise be raised to the first index at its first digit.
    spin->setKeyboardTracking(false);
    spin->setGeometry(left, top, 73, 21);
    return spin;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, top);
    box->adjustSize();
    return box;
}

} // namespace

TLevelPropertiesDialog::TLevelPropertiesDialog(QWidget* parent, TMap& map, TTileset& tileset,
                                               const TArchive& archive)
    : QDialog(parent), map_(map), tileset_(tileset), archive_(archive)
{
    setObjectName(QStringLiteral("LevelPropertiesDialog"));
    setWindowTitle(QStringLiteral("Level properties"));
    setModal(false);
    // The font is set before Build, which measures captions to place labels, the separating line
    // and the special tiles.
    if (parent)
        setFont(parent->font());
    Build();
}

// Positions are fixed pixels, corrected where a caption turns out wider. The order counts: a
// control is placed before its label, and the monster group takes its width from the animation
// group after that has been widened.
void TLevelPropertiesDialog::Build()
{
    setFixedSize(633, 449);

    gbLevelSettings = new QGroupBox(QStringLiteral(" Level settings "), this);
    gbLevelSettings->setGeometry(8, 8, 617, 49);
    seLevelMonsterShootDelay = Spin(gbLevelSettings, "seLevelMonsterShootDelay", 120, 19, 65535);
    LabelBefore(gbLevelSettings, QStringLiteral("Monster shoot delay:"), seLevelMonsterShootDelay);
    connect(seLevelMonsterShootDelay, &QSpinBox::valueChanged, this,
            [this] { seLevelMonsterShootDelayChange(); });

    gbAnimationSettings = new QGroupBox(QStringLiteral(" Animation settings "), this);
    gbAnimationSettings->setGeometry(8, 64, 617, 185);
    QWidget* animation = gbAnimationSettings;
    lstAnimationList = new QListWidget(animation);
    lstAnimationList->setObjectName(QStringLiteral("lstAnimationList"));
    lstAnimationList->setGeometry(8, 24, 121, 153);
    connect(lstAnimationList, &QListWidget::currentRowChanged, this,
            [this] { ShowAnimationEntry(); });
    LabelAt(animation, QStringLiteral("Animated tiles:"), 144, 24);
    seAnimFirstIndex = Spin(animation, "seAnimFirstIndex", 200, 48, 255);
    seAnimFirstIndex->setFixedWidth(57);
    LabelBefore(animation, QStringLiteral("First index:"), seAnimFirstIndex);
    seAnimLastIndex = Spin(animation, "seAnimLastIndex", 200, 80, 255);
    seAnimLastIndex->setFixedWidth(57);
    LabelBefore(animation, QStringLiteral("Last index:"), seAnimLastIndex);
    connect(seAnimFirstIndex, &QSpinBox::valueChanged, this, [this] { seAnimFirstIndexChange(); });
    connect(seAnimLastIndex, &QSpinBox::valueChanged, this, [this] { seAnimLastIndexChange(); });
    // Room for eight tiles side by side, 256 by 32 pixels. The view is given the address of this
    // member, and ShowAnimationEntry draws into it and then asks for a repaint.
    animationStrip_ = TBitmap32(8 * TileSide, TileSide);
    imgAnimAnimatedTiles = new TImageView(animation, QStringLiteral("imgAnimAnimatedTiles"));
    imgAnimAnimatedTiles->move(144, 136);
    imgAnimAnimatedTiles->SetBitmap(&animationStrip_);
    // No width until an entry is shown; ShowAnimationEntry sets it to the tiles it draws.
    imgAnimAnimatedTiles->SetPixelSize(0, TileSide);

    LabelAt(animation, QStringLiteral("Animation type:"), 280, 24);
    // The position in these three arrays is the stored AnimType: 0, 1 or 2. Reordering one array
    // alone would store a type other than the caption says.
    const char* const types[] = {"No animation", "Permanent animation", "Random animation"};
    const char* const typeNames[] = {"rbAnimTypeNone", "rbAnimTypePermanent", "rbAnimTypeRandom"};
    QRadioButton** typeButtons[] = {&rbAnimTypeNone, &rbAnimTypePermanent, &rbAnimTypeRandom};
    for (int tag = 0; tag < 3; ++tag) {
        auto* button = new QRadioButton(QString::fromLatin1(types[tag]), animation);
        button->setObjectName(QString::fromLatin1(typeNames[tag]));
        button->move(280, 48 + 24 * tag);
        button->adjustSize();
        // clicked comes only from the user, not from setChecked, so showing an entry does not
        // store its type again.
        connect(button, &QRadioButton::clicked, this, [this, tag] { rbAnimTypeClick(tag); });
        *typeButtons[tag] = button;
    }
    // The line stays clear of the longest animation type caption.
    int typesRight = 416;
    // A button at 280 that is 150 wide has its right edge at 429, which moves the line from 416 to
    // 435.
    for (QRadioButton* button : {rbAnimTypeNone, rbAnimTypePermanent, rbAnimTypeRandom})
        typesRight = std::max(typesRight, button->geometry().right() + 6);
    auto* bevel = new QFrame(animation);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(typesRight, 16, 2, 161);

    // The order blank, switch down, switch up, shootable is shared with ShowSpecialTiles and with
    // the targets in imgTilesetImageMouseDown. The tag given to each picture is its place in that
    // order, so all of them must change together.
    const char* const specialNames[] = {
        "Blank tile:", "Switch Down tile:", "Switch Up tile:", "Shootable tile:"};
    const char* const imageNames[] = {"imgAnimBlankTile", "imgAnimSwitchDownTile",
                                      "imgAnimSwitchUpTile", "imgAnimShootableTile"};
    std::array<QLabel*, 4> specialLabels{};
    for (int tag = 0; tag < 4; ++tag) {
        const auto index = static_cast<std::size_t>(tag);
        specialTileBitmaps_[index] = TBitmap32(TileSide, TileSide);
        auto* image = new TImageView(animation, QString::fromLatin1(imageNames[tag]));
        image->move(528, 16 + 40 * tag);
        image->SetBitmap(&specialTileBitmaps_[index]);
        image->SetPixelSize(TileSide, TileSide);
        image->setCursor(Qt::PointingHandCursor);
        image->setToolTip(QStringLiteral("Click to choose the tile"));
        image->OnMouseDown = [this, tag](QMouseEvent&, QPoint) { imgTileClick(tag); };
        SpecialTileImages[index] = image;
        SpecialTileIndexLabels[index] =
            LabelAt(animation, QStringLiteral("(0)"), 576, 24 + 40 * tag);
        // The label was sized for "(0)" and is not measured again, so this leaves room for a
        // longer number such as "(255)".
        SpecialTileIndexLabels[index]->setMinimumWidth(36);
        specialLabels[index] =
            LabelBefore(animation, QString::fromLatin1(specialNames[tag]), image);
    }
    // With a wide face the special tiles move right of the separating line, and the dialog
    // grows by as much, so no caption is cut.
    int widen = 0;
    // The label reaching furthest left decides. With the line at 435 and a label at 422, the tiles
    // must move by 435 + 8 - 422 = 21; labels already clear of the line give a negative number and
    // change nothing.
    for (const QLabel* label : specialLabels)
        widen = std::max(widen, bevel->x() + 8 - label->x());
    if (widen > 0) {
        // Picture, number and caption move by the same amount, so the gaps between them stay as
        // they were laid out.
        for (std::size_t i = 0; i < 4; ++i)
            for (QWidget* part : {static_cast<QWidget*>(SpecialTileImages[i]),
                                  static_cast<QWidget*>(SpecialTileIndexLabels[i]),
                                  static_cast<QWidget*>(specialLabels[i])})
                part->move(part->x() + widen, part->y());
        setFixedSize(width() + widen, height());
        for (QGroupBox* group : {gbLevelSettings, gbAnimationSettings})
            group->resize(group->width() + widen, group->height());
    }

    gbMonsterSettings = new QGroupBox(QStringLiteral(" Monster settings "), this);
    gbMonsterSettings->setGeometry(8, 256, gbAnimationSettings->width(), 185);
    QWidget* monsters = gbMonsterSettings;
    lstMonsterList = new QListWidget(monsters);
    lstMonsterList->setObjectName(QStringLiteral("lstMonsterList"));
    lstMonsterList->setGeometry(8, 24, 121, 153);
    connect(lstMonsterList, &QListWidget::currentRowChanged, this, [this] { ShowMonsterType(); });
    cbxMonsterSpriteSet = new QComboBox(monsters);
    cbxMonsterSpriteSet->setObjectName(QStringLiteral("cbxMonsterSpriteSet"));
    cbxMonsterSpriteSet->setGeometry(200, 24, 161, 21);
    // The sets are added in number order, so the index in the list is the sprite set number
    // itself. ShowMonsterType and MonsterPropertyChange rely on this, and ShowMonsterType tests
    // against the same 40.
    for (int set = 0; set < 40; ++set)
        cbxMonsterSpriteSet->addItem(QString::number(set) + QStringLiteral(" - ") +
                                     QString::fromStdString(archive_.GetSpriteSetName(set)));
    LabelBefore(monsters, QStringLiteral("Sprite set:"), cbxMonsterSpriteSet);
    seMonsterHealth = Spin(monsters, "seMonsterHealth", 200, 56, 65535);
    LabelBefore(monsters, QStringLiteral("Health:"), seMonsterHealth);
    LabelAt(monsters, QStringLiteral("20+ = BOSS"), 288, 60);
    seMonsterProjectileHSpeed = Spin(monsters, "seMonsterProjectileHSpeed", 288, 88, 65535);
    LabelBefore(monsters, QStringLiteral("Projectile horizontal speed:"),
                seMonsterProjectileHSpeed);
    seMonsterProjectileVSpeed = Spin(monsters, "seMonsterProjectileVSpeed", 288, 120, 65535);
    LabelBefore(monsters, QStringLiteral("Projectile vertical speed:"), seMonsterProjectileVSpeed);
    seMonsterProjectileOffset = Spin(monsters, "seMonsterProjectileOffset", 288, 152, 65535);
    LabelBefore(monsters, QStringLiteral("Projectile source offset:"), seMonsterProjectileOffset);
    // The five boxes sit a little closer than designed, below "Clear monster": with wider faces
    // the first one's caption would otherwise run under the button.
    cbMonsterShootProjectiles =
        Check(monsters, "cbMonsterShootProjectiles", "Monster fires projectiles", 376, 42);
    cbMonsterTargetPlayer =
        Check(monsters, "cbMonsterTargetPlayer", "Projectiles are targeting player", 376, 62);
    cbMonsterWobblyProjectiles =
        Check(monsters, "cbMonsterWobblyProjectiles", "Projectiles have wobbly motion", 376, 82);
    cbMonsterUnknown2 = Check(monsters, "cbMonsterUnknown2", "Unknown 1", 376, 102);
    cbMonsterUnknown3 = Check(monsters, "cbMonsterUnknown3", "Unknown 2", 376, 122);
    cbxMonsterBehavior = new QComboBox(monsters);
    cbxMonsterBehavior->setObjectName(QStringLiteral("cbxMonsterBehavior"));
    cbxMonsterBehavior->setGeometry(432, 152, 169, 21);
    // The index is stored as the behavior number, so the unused entries must stay to keep those
    // after them in place. ShowMonsterType tests against this count of 11.
    cbxMonsterBehavior->addItems(
        {QStringLiteral("0: Walk"), QStringLiteral("1: Walk and charge"), QStringLiteral("2: Fly"),
         QStringLiteral("3: Fly, face player"), QStringLiteral("4: Stand still (Monk)"),
         QStringLiteral("5: Stand still"), QStringLiteral("6: Fly fast, face player "),
         QStringLiteral("7: (unused)"), QStringLiteral("8: Stand still (Dragon)"),
         QStringLiteral("9: (unused)"), QStringLiteral("10: (unused)")});
    LabelBefore(monsters, QStringLiteral("Behavior:"), cbxMonsterBehavior);
    auto* clear = new QPushButton(QStringLiteral("Clear monster"), monsters);
    clear->setObjectName(QStringLiteral("btnClearMonster"));
    // The button grows to the left with its caption and keeps its right edge 8 from the group's:
    // in a group 617 wide, a button of 81 starts at 528.
    const int clearWidth = std::max(81, clear->sizeHint().width());
    clear->setGeometry(gbMonsterSettings->width() - 8 - clearWidth, 12, clearWidth, 25);
    connect(clear, &QPushButton::clicked, this, [this] { btnClearMonsterClick(); });

    // A spin box reports a value set by code as well as one typed, so the handler depends on
    // Updating to tell filling from editing.
    for (QSpinBox* spin : {seMonsterHealth, seMonsterProjectileHSpeed, seMonsterProjectileVSpeed,
                           seMonsterProjectileOffset})
        connect(spin, &QSpinBox::valueChanged, this, [this] { MonsterPropertyChange(); });
    // The check boxes report clicks only, so setChecked in ShowMonsterType does not reach the
    // handler.
    for (QCheckBox* box : {cbMonsterShootProjectiles, cbMonsterTargetPlayer,
                           cbMonsterWobblyProjectiles, cbMonsterUnknown2, cbMonsterUnknown3})
        connect(box, &QCheckBox::clicked, this, [this] { MonsterPropertyChange(); });
    // Connected after the entries were added, since adding the first one to an empty list already
    // changes the current index.
    for (QComboBox* list : {cbxMonsterSpriteSet, cbxMonsterBehavior})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { MonsterPropertyChange(); });

    // The tileset picker, shown over the animation group when a special tile is clicked.
    pnTilesetImage = new QFrame(this);
    static_cast<QFrame*>(pnTilesetImage)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnTilesetImage->setObjectName(QStringLiteral("pnTilesetImage"));
    // The animation group's origin plus an offset inside it. The panel belongs to the dialog and
    // not to the group because it ends at 337, below the group's bottom, where the group would cut
    // it off.
    pnTilesetImage->setGeometry(8 + 144, 64 + 64, 329, 209);
    tilesetPicture_ = TBitmap32(320, 200);
    imgTilesetImage = new TImageView(pnTilesetImage, QStringLiteral("imgTilesetImage"));
    imgTilesetImage->move(4, 4);
    imgTilesetImage->SetBitmap(&tilesetPicture_);
    imgTilesetImage->SetPixelSize(320, 200);
    imgTilesetImage->OnMouseDown = [this](QMouseEvent&, QPoint pixel) {
        imgTilesetImageMouseDown(pixel);
    };
    // Hidden until imgTileClick has noted which special tile is to be replaced.
    pnTilesetImage->hide();
}

void TLevelPropertiesDialog::SetCaptionName(const QString& name)
{
    setWindowTitle(name.isEmpty() ? QStringLiteral("Level properties")
                                  : QStringLiteral("Level properties - ") + name);
}

// Keys other than Escape stop here and do not reach QDialog, whose handling of Enter presses the
// default button. "Clear monster" is the one push button made here, so Enter in a number box could
// otherwise clear the monster.
void TLevelPropertiesDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return;
    // With the picker open, the first Escape closes only the picker and a second one closes the
    // window.
    if (pnTilesetImage->isVisible())
        pnTilesetImage->hide();
    else
        close();
}

QString TLevelPropertiesDialog::MonsterEntryText(int type) const
{
    // A free slot is recognised before the archive is asked for a name, as it has no sprite set:
    // slot 3 then reads "3 - (unused)".
    const int set = map_.Records().MonsterTypes[static_cast<std::size_t>(type)].SpriteSet;
    return QString::number(type) +
           (set == FreeSlot
                ? QStringLiteral(" - (unused)")
                : QStringLiteral(" - ") + QString::fromStdString(archive_.GetSpriteSetName(set)));
}

// Fills every control from the level and puts both lists back on their first row. It runs after a
// level or tileset change has to be shown, and also after a special tile is picked.
void TLevelPropertiesDialog::RefreshFromLevel()
{
    // Without a level there are no records to read, so the controls keep what they show.
    if (!map_.Loaded())
        return;
    const TLevelRecords& records = map_.Records();
    {
        // The shoot delay as it is: this writes the same value back, nothing else.
        const QSignalBlocker quiet(seLevelMonsterShootDelay);
        seLevelMonsterShootDelay->setValue(records.Header.MonsterShootDelay);
    }
    ShowSpecialTiles();
    QStringList entries;
    // One row for each of the 240 animations, in order, so the row number is the index into
    // Animations.
    for (int entry = 0; entry < 240; ++entry)
        entries << QString::fromStdString(AnimationEntryText(
            entry, records.Properties.Animations[static_cast<std::size_t>(entry)]));
    {
        // Clearing the list and choosing a row would each report a row change and run
        // ShowAnimationEntry on a half-filled list. The signals are held back and the method is
        // called once afterwards.
        const QSignalBlocker quiet(lstAnimationList);
        lstAnimationList->clear();
        lstAnimationList->addItems(entries);
        lstAnimationList->setCurrentRow(0);
    }
    ShowAnimationEntry();
    {
        // Held back for the same reason as the animation list. The ten rows match the indexes of
        // MonsterTypes.
        const QSignalBlocker quiet(lstMonsterList);
        lstMonsterList->clear();
        for (int type = 0; type < 10; ++type)
            lstMonsterList->addItem(MonsterEntryText(type));
        lstMonsterList->setCurrentRow(0);
    }
    ShowMonsterType();
    // The picker shows tilesetPicture_ and not the tileset's own image, so a new tileset reaches
    // it through this assignment.
    tilesetPicture_ = tileset_.Image;
    imgTilesetImage->SetBitmap(&tilesetPicture_);
    imgTilesetImage->SetPixelSize(320, 200);
}

void TLevelPropertiesDialog::ShowSpecialTiles()
{
    const TLevelProperties& properties = map_.Records().Properties;
    // Same order as the pictures and number labels made in Build.
    const std::uint8_t tiles[] = {properties.BlankTile, properties.SwitchDownTile,
                                  properties.SwitchUpTile, properties.ShootableTile};
    for (std::size_t i = 0; i < 4; ++i) {
        SpecialTileIndexLabels[i]->setText(QStringLiteral("(%1)").arg(tiles[i]));
        // Drawing changes only the bitmap; the update() below is what brings the new tile to the
        // screen.
        DrawTileAt(specialTileBitmaps_[i], tileset_.Image, tiles[i], 0, 0);
        SpecialTileImages[i]->update();
    }
}

void TLevelPropertiesDialog::ShowAnimationEntry()
{
    // -1 when no row is current, as before the first filling.
    const int entry = lstAnimationList->currentRow();
    if (entry < 0)
        return;
    const TAnimation& animation =
        map_.Records().Properties.Animations[static_cast<std::size_t>(entry)];
    // setValue reports a change when the number differs. Without the flag the handler would store
    // it and call this method again while the other controls still show the previous entry.
    Updating = true;
    seAnimFirstIndex->setValue(animation.FirstTile);
    seAnimLastIndex->setValue(animation.LastTile);
    if (animation.AnimType == 0)
        rbAnimTypeNone->setChecked(true);
    else if (animation.AnimType == 1)
        rbAnimTypePermanent->setChecked(true);
    else if (animation.AnimType == 2)
        rbAnimTypeRandom->setChecked(true);
    // Both ends count: tiles 10 to 13 give 4 frames, while 10 to 40 give 31 and are cut to 8. A
    // last tile below the first, such as 5 to 3, gives -1, so nothing is drawn.
    const int frames = std::min(animation.LastTile - animation.FirstTile + 1, 8);
    for (int c = 0; c < frames; ++c)
        DrawTileAt(animationStrip_, tileset_.Image, (animation.FirstTile + c) % 256, c * TileSide,
                   0);
    // The strip is not cleared between entries. Narrowing the view to the frames just drawn hides
    // tiles left from a longer animation, and max turns a negative count into no width.
    imgAnimAnimatedTiles->SetPixelSize(std::max(0, frames) * TileSide, TileSide);
    imgAnimAnimatedTiles->update();
    Updating = false;
}

void TLevelPropertiesDialog::ShowMonsterType()
{
    // -1 when no row is current, and then there is no record to show.
    const int type = lstMonsterList->currentRow();
    if (type < 0)
        return;
    const TMonsterType& monster = map_.Records().MonsterTypes[static_cast<std::size_t>(type)];
    // The number boxes and lists report values set by code too. Unflagged, the first of them would
    // make MonsterPropertyChange store the whole record from controls that still show the previous
    // monster.
    Updating = true;
    // A value of 40 or more has no entry in the list and shows as no choice.
    cbxMonsterSpriteSet->setCurrentIndex(monster.SpriteSet < 40 ? monster.SpriteSet : -1);
    seMonsterHealth->setValue(monster.Health);
    seMonsterProjectileHSpeed->setValue(monster.ProjectileHSpeed);
    seMonsterProjectileVSpeed->setValue(monster.ProjectileVSpeed);
    seMonsterProjectileOffset->setValue(monster.ProjectileOffset);
    // Behaviors 0 to 10 have entries; anything higher shows as no choice.
    cbxMonsterBehavior->setCurrentIndex(monster.Behavior < 11 ? monster.Behavior : -1);
    // Only a stored 1 ticks a box; any other value shows it clear.
    cbMonsterTargetPlayer->setChecked(monster.TargetPlayer == 1);
    cbMonsterShootProjectiles->setChecked(monster.ShootsProjectiles == 1);
    cbMonsterWobblyProjectiles->setChecked(monster.WobblyProjectiles == 1);
    cbMonsterUnknown2->setChecked(monster.Unknown1 == 1);
    cbMonsterUnknown3->setChecked(monster.Unknown2 == 1);
    Updating = false;
}

void TLevelPropertiesDialog::seLevelMonsterShootDelayChange()
{
    // This handler does not test Updating; RefreshFromLevel blocks the spin box's signals instead
    // while it fills in the value.
    map_.SetMonsterShootDelay(seLevelMonsterShootDelay->value());
}

void TLevelPropertiesDialog::seAnimFirstIndexChange()
{
    const int entry = lstAnimationList->currentRow();
    if (Updating || entry < 0)
        return;
    // The properties are copied, one animation in the copy is changed, and the whole is handed
    // back, so the change goes through the setter of map_.
    TLevelProperties properties = map_.Records().Properties;
    auto& animation = properties.Animations[static_cast<std::size_t>(entry)];
    animation = WithFirstTile(animation, seAnimFirstIndex->value());
    map_.SetLevelProperties(properties);
    // Shows the entry as stored, since WithFirstTile decides the result, and redraws the strip for
    // the new range.
    ShowAnimationEntry();
}

void TLevelPropertiesDialog::seAnimLastIndexChange()
{
    const int entry = lstAnimationList->currentRow();
    if (Updating || entry < 0)
        return;
    TLevelProperties properties = map_.Records().Properties;
    auto& animation = properties.Animations[static_cast<std::size_t>(entry)];
    // animation refers into the local copy, so this assignment is what SetLevelProperties receives
    // below.
    animation = WithLastTile(animation, seAnimLastIndex->value());
    map_.SetLevelProperties(properties);
    // Only this row's text is replaced. The list is not rebuilt, so the current row stays where
    // the user is working.
    lstAnimationList->item(entry)->setText(
        QString::fromStdString(AnimationEntryText(entry, animation)));
    ShowAnimationEntry();
}

void TLevelPropertiesDialog::rbAnimTypeClick(int tag)
{
    const int entry = lstAnimationList->currentRow();
    if (Updating || entry < 0)
        return;
    TLevelProperties properties = map_.Records().Properties;
    auto& animation = properties.Animations[static_cast<std::size_t>(entry)];
    // The tag is 0, 1 or 2 from the button's place in Build, which is also the number stored.
    animation.AnimType = static_cast<std::uint8_t>(tag);
    map_.SetLevelProperties(properties);
    lstAnimationList->item(entry)->setText(
        QString::fromStdString(AnimationEntryText(entry, animation)));
}

void TLevelPropertiesDialog::imgTileClick(int tag)
{
    // Remembered until a tile is clicked in the picker. Clicking another special tile meanwhile
    // simply changes the target.
    PickTarget = tag;
    pnTilesetImage->show();
    // Brought to the front, as the panel lies over parts of the animation and monster groups.
    pnTilesetImage->raise();
}

void TLevelPropertiesDialog::imgTilesetImageMouseDown(QPoint pixel)
{
    TLevelProperties properties = map_.Records().Properties;
    const auto tile = static_cast<std::uint8_t>(TilesetPickerTileAt(pixel.x(), pixel.y()));
    // Pointers into the local copy, in the order of the tags: tag 2 leads to SwitchUpTile. The
    // level changes only when the copy is handed to SetLevelProperties.
    std::uint8_t* targets[] = {&properties.BlankTile, &properties.SwitchDownTile,
                               &properties.SwitchUpTile, &properties.ShootableTile};
    if (PickTarget >= 0 && PickTarget < 4)
        *targets[PickTarget] = tile;
    map_.SetLevelProperties(properties);
    pnTilesetImage->hide();
    // Redraws the special tiles with their numbers.
    RefreshFromLevel();
}

// Serves every monster control: whichever one changed, all of them are read and the whole record
// is stored.
void TLevelPropertiesDialog::MonsterPropertyChange()
{
    const int type = lstMonsterList->currentRow();
    if (Updating || type < 0)
        return;
    // Starts from the stored record, so a field without a control here would keep its value.
    TMonsterType monster = map_.Records().MonsterTypes[static_cast<std::size_t>(type)];
    const int set = cbxMonsterSpriteSet->currentIndex();
    // No choice in the list stands for a free slot. Editing the health of an unused monster
    // therefore leaves it unused.
    const int stored = set < 0 ? FreeSlot : set;
    // The row names only the sprite set, so its text is replaced just when another set is chosen.
    if (stored != monster.SpriteSet && set >= 0)
        lstMonsterList->item(type)->setText(QString::number(type) + QStringLiteral(" - ") +
                                            QString::fromStdString(archive_.GetSpriteSetName(set)));
    monster.SpriteSet = static_cast<std::uint16_t>(stored);
    monster.Health = static_cast<std::uint16_t>(seMonsterHealth->value());
    monster.ProjectileHSpeed = static_cast<std::uint16_t>(seMonsterProjectileHSpeed->value());
    monster.ProjectileVSpeed = static_cast<std::uint16_t>(seMonsterProjectileVSpeed->value());
    monster.ProjectileOffset = static_cast<std::uint16_t>(seMonsterProjectileOffset->value());
    monster.TargetPlayer = cbMonsterTargetPlayer->isChecked() ? 1 : 0;
    // The numbers in the names differ by one: cbMonsterUnknown2 holds Unknown1 and
    // cbMonsterUnknown3 holds Unknown2. ShowMonsterType uses the same pairs, and changing one side
    // alone would swap the two values.
    monster.Unknown1 = cbMonsterUnknown2->isChecked() ? 1 : 0;
    monster.ShootsProjectiles = cbMonsterShootProjectiles->isChecked() ? 1 : 0;
    monster.Unknown2 = cbMonsterUnknown3->isChecked() ? 1 : 0;
    monster.WobblyProjectiles = cbMonsterWobblyProjectiles->isChecked() ? 1 : 0;
    const int behavior = cbxMonsterBehavior->currentIndex();
    // No choice is stored as FreeSlot; casting -1 directly would leave the result to the
    // conversion.
    monster.Behavior = static_cast<std::uint16_t>(behavior < 0 ? FreeSlot : behavior);
    map_.SetMonsterType(type, monster);
}

void TLevelPropertiesDialog::btnClearMonsterClick()
{
    const int type = lstMonsterList->currentRow();
    if (type < 0)
        return;
    // Everything starts at zero, which for the behavior means "0: Walk". The sprite set needs
    // FreeSlot explicitly, because 0 is a real set.
    TMonsterType monster{};
    monster.SpriteSet = FreeSlot;
    map_.SetMonsterType(type, monster);
    lstMonsterList->item(type)->setText(QString::number(type) + QStringLiteral(" - (unused)"));
    // The record was changed behind the controls, so they are filled again; otherwise the next
    // edit would write the old values back into the cleared slot.
    ShowMonsterType();
}
