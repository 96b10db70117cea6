/*
 * Switches the shown image between the archive's tilesets and a custom picture, telling the
 * listener the name before the image is replaced and the change after. Init has to run first,
 * since selecting does nothing without an archive.
 */
#include "tiles/tileset.h"

#include "game/archive.h"
#include "game/paths.h"
#include "gfx/image_file.h"

void TTileset::Init(TArchive& archive, const std::string& programFolder,
                    const std::string& sharedDataFolder)
{
    archive_ = &archive;
    programFolder_ = WithTrailingSeparator(programFolder);
    sharedDataFolder_ = sharedDataFolder.empty() ? "" : WithTrailingSeparator(sharedDataFolder);
    Image.Reset(TilesetImageWidth, TilesetImageHeight);
    TilesetIndex = -1;
}

std::string TTileset::InfoPathFor(const std::string& tilesetName) const
{
    if (tilesetName.find_first_of("/\\") != std::string::npos)
        return {};
    return programFolder_ + "tilesets" + NativeSeparator + tilesetName + ".ini";
}

std::string TTileset::SharedInfoPath() const
{
    if (sharedDataFolder_.empty() || InfoPath.empty())
        return {};
    // InfoPath must begin with programFolder_; cutting that length leaves the part below it, such
    // as the tilesets folder and file name.
    return sharedDataFolder_ + InfoPath.substr(programFolder_.size());
}

void TTileset::SelectTileset(std::int32_t index)
{
    if (index == TilesetIndex || index < 0 || !archive_ || index >= archive_->TilesetCount())
        return;
    // Has to precede the new index and LoadTileInfo, which replaces the presets.
    SavePresets(); // pending changes of the tileset being left
    TilesetIndex = index;
    if (listener_)
        listener_->TilesetStatusChanged(archive_->Tilesets[static_cast<std::size_t>(index)].Name);
    LoadTileInfo();
    archive_->DecodeTileset(Image, index);
    CustomImagePath.clear();
    if (listener_)
        listener_->TilesetChanged();
}

void TTileset::SelectNextTileset()
{
    if (!archive_ || archive_->TilesetCount() == 0)
        return;
    // Wraps to 0 after the last tileset; from -1 it also starts at 0.
    SelectTileset(TilesetIndex + 1 < archive_->TilesetCount() ? TilesetIndex + 1 : 0);
}

void TTileset::LoadCustomImage(const std::string& fileName)
{
    // Loaded first, so a picture that cannot be read changes nothing at all.
    TBitmap32 image = LoadBmpFile(fileName);
    // With -1, choosing the previous archive tileset again is not skipped as already selected.
    TilesetIndex = -1;
    if (listener_)
        listener_->TilesetStatusChanged("Custom image");
    Image = std::move(image);
    CustomImagePath = fileName;
    if (listener_)
        listener_->TilesetChanged();
}
