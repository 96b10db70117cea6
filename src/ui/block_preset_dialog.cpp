/*
 * Shows one preset list as a grid of squares and turns mouse clicks and keys into slot numbers.
 * ShowPresets chooses the list, and the drawing methods paint it from the tileset into
 * PresetBitmap, which the image view displays. Picks by mouse and by key meet in SelectPreset,
 * which reports to the host; deletions go straight to the tileset. Drawing is put off while the
 * window is hidden, with RedrawPending carrying the request over to showEvent.
 */
#include "ui/block_preset_dialog.h"

#include "render/block_image.h"
#include "ui/dialogs.h"
#include "ui/image_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string_view>

namespace {

// Slots run row by row, ten to a row; drawing and hit testing both rely on this. DrawAllPresets
// reads Columns * Rows slots, so the preset list and PresetKeys must have at least that many
// entries.
constexpr int Columns = 10, Rows = 4;

} // namespace

TBlockPresetDialog::TBlockPresetDialog(QWidget* parent, IPresetDialogHost& host, TTileset& tileset,
                                       IDialogs& dialogs, bool hideOnPick)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), HideOnPick(hideOnPick), host_(host),
      tileset_(tileset), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("BlockPresetDialog"));
    setWindowTitle(QStringLiteral("Block preset selection"));
    if (parent)
        setFont(parent->font());
    // The bitmap gets its full size once, and the view is given a pointer to this member. Drawing
    // therefore changes its pixels in place and then asks the view to update.
    PresetBitmap = TBitmap32(Columns * BlockImageSize::PresetSquare,
                             Rows * BlockImageSize::PresetSquare, RenderColours::ButtonFace);
    BlockPresetImage = new TImageView(this, QStringLiteral("BlockPresetImage"));
    BlockPresetImage->SetBitmap(&PresetBitmap);
    BlockPresetImage->SetPixelSize(PresetBitmap.Width(), PresetBitmap.Height());
    BlockPresetImage->OnMouseDown = [this](QMouseEvent& event, QPoint pixel) {
        BlockPresetImageMouseDown(pixel, event.button());
    };
    setFixedSize(BlockPresetImage->size());
    // The window takes the keys itself (the preset keys, Escape) once it is shown.
    setFocusPolicy(Qt::StrongFocus);
}

// Switches the window to another list but does not show it; that is left to the caller. The
// section name is picked with the same kind * 2 + group formula that the file code uses.
void TBlockPresetDialog::ShowPresets(TPresetKind kind, TPresetGroup group)
{
    const auto section =
        PresetSectionNames[static_cast<std::size_t>(kind) * 2 + static_cast<std::size_t>(group)];
    setWindowTitle(QStringLiteral("Preset selection - ") +
                   QString::fromLatin1(section.data(), static_cast<qsizetype>(section.size())));
    Kind = kind;
    Group = group;
    // A hidden window only notes that it is out of date, so several switches in a row cost one
    // redraw when it is next shown.
    if (isVisible())
        DrawAllPresets();
    else
        RedrawPending = true;
}

void TBlockPresetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (RedrawPending) {
        RedrawPending = false;
        DrawAllPresets();
    }
}

// Needed after any change that touches more than one square, since DrawPreset alone changes the
// bitmap but does not refresh the view.
void TBlockPresetDialog::DrawAllPresets()
{
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            DrawPreset(row, column);
    BlockPresetImage->update();
}

void TBlockPresetDialog::DrawPreset(int row, int column)
{
    // Row 2, column 3 is slot 10 * 2 + 3 = 23, which picks both the preset and its key character.
    const int slot = Columns * row + column;
    DrawPresetSquare(PresetBitmap, tileset_.Image,
                     tileset_.Presets(Kind, Group)[static_cast<std::size_t>(slot)], row, column,
                     ShowKeys ? PresetKeys[static_cast<std::size_t>(slot)] : '\0');
}

// The window hides before the host is told, so it is already out of the way when the host reacts.
// Empty squares are reported like filled ones.
void TBlockPresetDialog::SelectPreset(int slot)
{
    if (HideOnPick)
        hide();
    host_.PresetPicked(Kind, Group, slot);
}

void TBlockPresetDialog::BlockPresetImageMouseDown(QPoint pixel, Qt::MouseButton button)
{
    // Whole-number division turns pixels into squares: a click one and a half squares down and
    // three and a half across gives 1 * 10 + 3 = 13.
    const int slot = pixel.y() / BlockImageSize::PresetSquare * Columns +
                     pixel.x() / BlockImageSize::PresetSquare;
    if (slot < 0 || slot >= PresetSlots)
        return;
    switch (button) {
    case Qt::LeftButton:
        SelectPreset(slot);
        break;
    case Qt::RightButton:
        if (dialogs_.Message(this, QStringLiteral("Do you want to delete this preset?"),
                             QStringLiteral("Delete preset"), TMessageIcon::Question,
                             TButtons::YesNo) == TAnswer::Yes) {
            // The later presets move up by one, so the whole grid has to be redrawn and not just
            // this square. For an empty square DeletePreset does nothing.
            tileset_.DeletePreset(Kind, Group, slot);
            DrawAllPresets();
        }
        break;
    case Qt::MiddleButton:
        ShowKeys = !ShowKeys;
        DrawAllPresets();
        break;
    default:
        break;
    }
}

namespace {

// The character of the key at a position of a US keyboard, from the X keycode (the evdev
// scan code + 8) that xcb and Wayland report whatever layout is active: a modder on a German
// or French layout presses the same keys for the same functions.
char CharacterAtKeyPosition(quint32 keycode)
{
    static constexpr struct
    {
        quint32 first;
        std::string_view keys;
    } rows[] = {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL:"}, {52, "ZXCVBNM<>?"}};
    // Keycode 25 lies in the row that starts at 24 and gives its second character, W. Keycode 29
    // gives Y, even where a German layout types Z. Codes between the rows fall through to '\0'.
    for (const auto& row : rows)
        if (keycode >= row.first && keycode < row.first + row.keys.size())
            return row.keys[keycode - row.first];
    return '\0';
}

} // namespace

// Tries the key's position first where the platform reports one, and otherwise goes by Qt's key
// code. A position outside the table also falls back to the key code.
char TBlockPresetDialog::PresetCharacter(const QKeyEvent& event)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        if (const char positioned = CharacterAtKeyPosition(event.nativeScanCode()))
            return positioned;
    // Elsewhere the key code, with the digits a US keyboard shifts mapped back to their keys.
    const int key = event.key();
    // Qt gives these keys their ASCII values, so the cast is enough: Key_A becomes 'A' with or
    // without Shift.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<char>(key);
    // The semicolon, comma, full stop and slash keys, and the digit keys, shifted or not (as
    // a US keyboard shifts them): the key counts, not the character it types.
    switch (key) {
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return ':';
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return '<';
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return '>';
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return '?';
    default:
        return '\0';
    }
}

// Handles keys in order: Escape closes, F1 to F4 go to the host, and the rest are tried as preset
// keys. The base class is not called, so its own key handling, such as Enter pressing a default
// button, does not apply.
void TBlockPresetDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F4) {
        host_.PresetWindowKey(*event);
        return;
    }
    // A key without a character in the window is dropped here, so modifier keys pressed alone pick
    // nothing.
    if (const char character = PresetCharacter(*event); character != '\0')
        SelectPreset(TTileset::PresetSlotForKey(character));
}
