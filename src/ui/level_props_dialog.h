#pragma once

#include "gfx/bitmap.h"

#include <QDialog>
#include <array>

class TArchive;
class TImageView;
class TMap;
class TTileset;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QWidget;

// The parts of a level that are not drawn on the map: the monster shoot delay, the special
// tiles, the 240 tile animation entries and the ten monster types. Modeless; every change goes
// into the level model at once (there is no OK or Cancel, and no copy of its own), and filling
// the controls from the model writes nothing back.
class TLevelPropertiesDialog : public QDialog
{
public:
    TLevelPropertiesDialog(QWidget* parent, TMap& map, TTileset& tileset, const TArchive& archive);

    QGroupBox* gbLevelSettings = nullptr;
    QSpinBox* seLevelMonsterShootDelay = nullptr;
    QGroupBox* gbAnimationSettings = nullptr;
    QListWidget* lstAnimationList = nullptr;
    QSpinBox* seAnimFirstIndex = nullptr;
    QSpinBox* seAnimLastIndex = nullptr;
    TImageView* imgAnimAnimatedTiles = nullptr;
    QRadioButton* rbAnimTypeNone = nullptr;
    QRadioButton* rbAnimTypePermanent = nullptr;
    QRadioButton* rbAnimTypeRandom = nullptr;
    std::array<TImageView*, 4> SpecialTileImages{}; // blank, switch down, switch up, shootable
    std::array<QLabel*, 4> SpecialTileIndexLabels{};
    QGroupBox* gbMonsterSettings = nullptr;
    QListWidget* lstMonsterList = nullptr;
    QComboBox* cbxMonsterSpriteSet = nullptr;
    QSpinBox* seMonsterHealth = nullptr;
    QSpinBox* seMonsterProjectileHSpeed = nullptr;
    QSpinBox* seMonsterProjectileVSpeed = nullptr;
    QSpinBox* seMonsterProjectileOffset = nullptr;
    QCheckBox* cbMonsterShootProjectiles = nullptr;
    QCheckBox* cbMonsterTargetPlayer = nullptr;
    QCheckBox* cbMonsterWobblyProjectiles = nullptr;
    QCheckBox* cbMonsterUnknown2 = nullptr;
    QCheckBox* cbMonsterUnknown3 = nullptr;
    QComboBox* cbxMonsterBehavior = nullptr;
    QWidget* pnTilesetImage = nullptr;
    TImageView* imgTilesetImage = nullptr;

    bool Updating = false;
    int PickTarget = 0;

    // The main window's caption suffix (" - " and the level or file name), or nothing.
    void SetCaptionName(const QString& name);
    void RefreshFromLevel();
    void ShowSpecialTiles();
    void ShowAnimationEntry();
    void ShowMonsterType();

    void seLevelMonsterShootDelayChange();
    void seAnimFirstIndexChange();
    void seAnimLastIndexChange();
    void rbAnimTypeClick(int tag);
    void imgTileClick(int tag);
    void imgTilesetImageMouseDown(QPoint pixel);
    void MonsterPropertyChange();
    void btnClearMonsterClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    QString MonsterEntryText(int type) const;

    TMap& map_;
    TTileset& tileset_;
    const TArchive& archive_;
    std::array<TBitmap32, 4> specialTileBitmaps_;
    TBitmap32 animationStrip_;
    TBitmap32 tilesetPicture_;
};
