#pragma once

#include <QString>

// Buttons that stay down (display toggles, the object page choosers): down and up must tell
// apart at a glance, so a pressed one takes the selection colours.
inline QString ToggleButtonLook()
{
    return QStringLiteral(
        "QToolButton { border: 1px solid palette(mid); border-radius: 2px;"
        " background: palette(button); color: palette(button-text); }"
        "QToolButton:hover { border-color: palette(highlight); }"
        "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text);"
        " border-color: palette(dark); }");
}
