/*
 * Draws the demo's pictures by arithmetic instead of loading them. RampColour defines the palette
 * as sixteen 16-shade ramps, and TilePainter writes indexes into those ramps on one 16 x 16 square
 * of a shared image. DrawDemoTileset creates the painters tile by tile and layers strokes, so
 * within a tile the background has to come first and the details last. Palette and drawing code
 * meet only in the ramp start values. No random state is used: the same theme gives the same
 * picture on repeated calls. EncodeRunLength is independent of the drawing and packs whatever
 * indexes it receives.
 */
#include "cli/demo_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Palette ramps: 16 shades each, dark to light.
enum Ramp {
    // Each value is the palette index of the ramp's darkest shade. They must stay multiples of 16,
    // because DemoPalette recovers the ramp from an index by rounding down to a multiple of 16.
    Greys = 0,
    Browns = 16,
    Stone = 32,
    Greens = 48,
    Waters = 64,
    Lavas = 80,
    Golds = 96,
    Reds = 112,
    Cyans = 128,
    Purples = 144,
    Sands = 160,
    Silvers = 176,
    Skies = 192,
    Clouds = 208,
    CaveStone = 224,
    Forest = 240,
};

// Intensities on the 0..63 scale, kept as doubles so that blending rounds only once, in
// DemoPalette.
struct Rgb
{
    double r, g, b;
};

// Blends linearly between a ramp's dark and light ends. Shade 0 gives exactly the dark end and 15
// the light end; Greys at shade 5 gives 60 * 5 / 15 = 20 in all three channels.
Rgb RampColour(int ramp, int shade)
{
    const double t = shade / 15.0;
    auto mix = [&](Rgb dark, Rgb light) {
        return Rgb{dark.r + (light.r - dark.r) * t, dark.g + (light.g - dark.g) * t,
                   dark.b + (light.b - dark.b) * t};
    };
    switch (ramp) {
    case Greys:
        return mix({0, 0, 0}, {60, 60, 60});
    case Browns:
        return mix({10, 5, 2}, {52, 36, 20});
    case Stone:
        return mix({8, 9, 13}, {46, 48, 54});
    case Greens:
        return mix({3, 12, 3}, {30, 58, 24});
    case Waters:
        return mix({2, 6, 22}, {24, 44, 62});
    case Lavas:
        return mix({24, 2, 0}, {63, 58, 12});
    case Golds:
        return mix({22, 14, 0}, {63, 58, 26});
    case Reds:
        return mix({20, 0, 4}, {63, 30, 34});
    case Cyans:
        return mix({4, 18, 24}, {46, 63, 63});
    case Purples:
        return mix({14, 2, 22}, {52, 36, 63});
    case Sands:
        return mix({24, 18, 8}, {62, 56, 40});
    case Silvers:
        return mix({16, 18, 22}, {63, 63, 63});
    case Skies:
        return mix({20, 34, 56}, {42, 54, 63});
    case Clouds:
        return mix({44, 50, 60}, {63, 63, 63});
    case CaveStone:
        return mix({6, 4, 10}, {36, 30, 42});
    // Forest shares the default branch, so a ramp added to the enum without its own case would
    // silently get these greens.
    default:
        return mix({2, 8, 4}, {20, 40, 16}); // Forest
    }
}

// A hash of position and seed, giving 0..255. It keeps no state, so equal arguments give equal
// results and a tile can be redrawn identically.
int Noise(int x, int y, int seed)
{
    // The arithmetic is unsigned on purpose: these products overflow, which wraps for unsigned but
    // would be undefined for int.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    // The shifts fold high bits into the low ones, which matter most since only the low byte is
    // returned and callers reduce it with a small modulus.
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

constexpr int Width = 320;
constexpr int Height = 200;

// One 16 x 16 tile of the image being drawn.
class TilePainter
{
public:
    // Tiles are numbered row by row, 20 to a row: tile 73 has its top left corner at x = 13 * 16 =
    // 208, y = 3 * 16 = 48. The image must hold Width * Height bytes and outlive the painter.
    TilePainter(std::vector<std::uint8_t>& image, int tile)
        : image_(image), left_(tile % 20 * 16), top_(tile / 20 * 16), tile_(tile)
    {}

    // Coordinates are relative to the tile. Pixels outside it are dropped, so shapes may overhang
    // an edge without spilling into a neighbouring tile.
    void Set(int x, int y, int index)
    {
        // The Height test matters from tile 240 on: that row starts at y = 192, and only 8 of its
        // 16 rows fit in the image.
        if (x >= 0 && y >= 0 && x < 16 && y < 16 && top_ + y < Height)
            image_[static_cast<std::size_t>((top_ + y) * Width + left_ + x)] =
                static_cast<std::uint8_t>(index);
    }
    // Unlike Set, this does no clipping: x and y must be within 0..15 and the tile must lie wholly
    // inside the image.
    int Get(int x, int y) const
    {
        return image_[static_cast<std::size_t>((top_ + y) * Width + left_ + x)];
    }
    // Clamping keeps an offset shade inside its own ramp. Stone at shade -2 becomes 32, where a
    // plain sum of 30 would land among the Browns.
    static int Shade(int ramp, int shade) { return ramp + std::clamp(shade, 0, 15); }

    // A rough surface: the shade varies by up to `spread` around `shade`.
    void Texture(int ramp, int shade, int spread)
    {
        // With spread 2 the noise is taken modulo 5, giving 0..4, then shifted to -2..2. Image
        // coordinates and the tile number both feed the noise, so tiles with equal settings still
        // differ in grain.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                Set(x, y,
                    Shade(ramp,
                          shade + Noise(left_ + x, top_ + y, tile_) % (2 * spread + 1) - spread));
    }
    // Lays two courses of bricks, 8 pixels wide and 8 high including mortar, over a lightly
    // textured face that stays visible between the edges.
    void Bricks(int ramp, int shade, int variant)
    {
        Texture(ramp, shade, 1);
        for (int y = 0; y < 16; ++y) {
            const int course = y / 8;
            // Shifts alternate courses by half a brick. With variant 0 the upper joints fall at x
            // = 7 and 15, the lower ones at 3 and 11; variant 1 swaps the courses.
            const int offset = (course + variant) % 2 * 4;
            for (int x = 0; x < 16; ++x) {
                // Mortar is tested first, so it wins where a joint crosses a lit edge.
                if (y % 8 == 7 || (x + offset) % 8 == 7)
                    Set(x, y, Shade(ramp, shade - 5)); // mortar
                else if (y % 8 == 0 || (x + offset) % 8 == 0)
                    Set(x, y, Shade(ramp, shade + 3)); // lit edge
            }
        }
    }
    // Vertical boards: three pixels of wood and a dark gap in the fourth column. This fills the
    // whole tile, so no background is needed beneath it.
    void Planks(int ramp, int shade)
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Dividing x by 4 and y by 3 gives neighbouring pixels the same noise input, so
                // the grain appears as short streaks along a board. The offset is -1, 0 or 1.
                const int grain = (Noise(x / 4 + left_, y / 3 + top_, tile_) % 3) - 1;
                Set(x, y, Shade(ramp, x % 4 == 3 ? shade - 5 : shade + grain));
            }
        Set(1, 3, Shade(ramp, shade - 6)); // nails
        Set(9, 11, Shade(ramp, shade - 6));
    }
    // Row 0 gets exactly `from` and row 15 exactly `to`, in either direction. From 11 to 6, row 7
    // gets 11 + (-35 / 15) = 9, as the division truncates towards zero. Equal ends give a flat
    // fill.
    void Gradient(int ramp, int from, int to)
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                Set(x, y, Shade(ramp, from + (to - from) * y / 15));
    }
    // Distance is measured from pixel centres, hence the 0.5. A whole-number centre therefore lies
    // on a pixel corner: radius 1 at (2, 2) fills the 2 x 2 block of pixels 1 and 2.
    void Disc(double cx, double cy, double radius, int index)
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius)
                    Set(x, y, index);
    }
    // Both corners are included, so equal coordinates draw a line one pixel wide.
    void Rect(int x0, int y0, int x1, int y1, int index)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, index);
    }
    // A shape given as 16 rows of characters: '.' keeps the pixel, a digit is a shade of the
    // ramp (0..9 spread over the ramp), 'k' is black.
    void Sprite(int ramp, const char* const rows[16])
    {
        // A row that ends early leaves the rest of its pixels alone. Digits scale by 15 / 9 in
        // whole numbers: '3' is shade 5, '5' is 8, '7' is 11 and '9' is 15.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16 && rows[y][x]; ++x) {
                const char c = rows[y][x];
                if (c == 'k')
                    Set(x, y, 0);
                else if (c >= '0' && c <= '9')
                    Set(x, y, Shade(ramp, (c - '0') * 15 / 9));
            }
    }

private:
    // A reference, so copies of a painter draw on the same image; returning one by value from a
    // helper loses nothing.
    std::vector<std::uint8_t>& image_;
    int left_, top_, tile_;
};

// The art tables hold shades but no ramp. The caller picks the ramp, which lets one drawing serve
// for several colours, as the gems, keys and keyholes do.
const char* const GemArt[16] = {
    "................", "................", "................", ".....555555.....",
    "....57999975....", "...5799999975...", "..577777777775..", "..355555555553..",
    "...3555555553...", "....35555553....", ".....355553.....", "......3553......",
    ".......33.......", "................", "................", "................"};
const char* const GobletArt[16] = {
    "................", "................", "...3999999993...", "...3777777773...",
    "...3777777773...", "....37777773....", ".....377773.....", "......3773......",
    ".......55.......", ".......55.......", ".......55.......", "......5775......",
    ".....577775.....", "....33333333....", "................", "................"};
const char* const CrownArt[16] = {
    "................", "................", "................", "..9....9....9...",
    "..7...797...7...", "..77.77777.77...", "..77777777777...", "..79797979797...",
    "..77777777777...", "..55555555555...", "..33333333333...", "................",
    "................", "................", "................", "................"};
const char* const CrystalArt[16] = {
    "................", ".......9........", "......979.......", "......779.......",
    ".....57797......", ".....57779......", "....5577779.....", "....5577777.....",
    "....5577777.....", "....5577777.....", ".....557777.....", ".....55777......",
    "......5577......", "......557.......", ".......5........", "................"};
const char* const PotionArt[16] = {
    "................", "......kkkk......", "......5995......", ".......55.......",
    ".......55.......", "......5995......", ".....599995.....", "....59999995....",
    "....57777775....", "....57777775....", "....57777775....", "....55777755....",
    ".....555555.....", "................", "................", "................"};
const char* const FlameArt[16] = {
    "................", ".......9........", "......99........", "......979.......",
    ".....9779.......", ".....97779......", "....977579......", "....975579......",
    "...9755579......", "...9753579......", "...9753357......", "....975579......",
    ".....97779......", "......999.......", "................", "................"};
const char* const ArrowsArt[16] = {
    "................", "................", "................", "...9......9.....",
    "...99.....99....", "...999....999...", "...9999...9999..", "...99999..99999.",
    "...9999...9999..", "...999....999...", "...99.....99....", "...9......9.....",
    "................", "................", "................", "................"};
const char* const JumpArt[16] = {
    "................", ".......9........", "......999.......", ".....99999......",
    "....9999999.....", ".......9........", ".......9........", ".......9........",
    ".......9........", "....5555........", "....55555555....", "....55555555....",
    "....33333333....", "................", "................", "................"};
const char* const LaserArt[16] = {
    "................", "..........99....", ".........99.....", "........99......",
    ".......99.......", "......9999999...", ".........99.....", "........99......",
    ".......99.......", "......99........", ".....99.........", "....99..........",
    "...9............", "................", "................", "................"};
const char* const KeyArt[16] = {
    "................", "................", "...5555.........", "..59..95........",
    "..5....5........", "..5....5........", "..59..95........", "...5555999999999",
    ".........5..5..5", ".........5..5..5", "................", "................",
    "................", "................", "................", "................"};
const char* const KeyholeArt[16] = {
    "................", ".99999999999999.", ".97777777777775.", ".97777777777775.",
    ".9777kkkk777775.", ".977kkkkkk77775.", ".977kkkkkk77775.", ".9777kkkk777775.",
    ".97777kk7777775.", ".9777kkkk777775.", ".9777kkkk777775.", ".977kkkkkk77775.",
    ".97777777777775.", ".97777777777775.", ".55555555555555.", "................"};
const char* const TeleportArt[16] = {
    "................", ".....999999.....", "...9977777799...", "..977......779..",
    "..97........79..", ".97..5555...79..", ".97.5....5..79..", ".97.5....5..79..",
    ".97.5....5..79..", ".97..5555...79..", "..97........79..", "..977......779..",
    "...9977777799...", ".....999999.....", "................", "................"};
const char* const SpikeArt[16] = {
    "................", "................", "................", "................",
    "................", "...9.......9....", "...9.......9....", "..979.....979...",
    "..979.....979...", ".97779...97779..", ".97779...97779..", "9777779.9777779.",
    "9777779.9777779.", "5555555555555555", "3333333333333333", "................"};

} // namespace

const std::vector<TDemoTheme>& DemoThemes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const std::vector<TDemoTheme> themes{
        {"Castle", Stone, Skies, Reds},
        {"Caverns", CaveStone, Purples, Cyans},
        {"Forest", Browns, Greens, Golds},
    };
    return themes;
}

// Walks the indexes in order, splitting each into ramp and shade. Index 37 is ramp 32 (Stone),
// shade 5, which rounds to red 21, green 22, blue 27.
std::vector<std::uint8_t> DemoPalette()
{
    std::vector<std::uint8_t> palette;
    for (int index = 0; index < 256; ++index) {
        const Rgb colour = RampColour(index / 16 * 16, index % 16);
        // The bounds are long literals because lround returns long and std::clamp needs its
        // arguments to be of one type.
        for (double level : {colour.r, colour.g, colour.b})
            palette.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 63L)));
    }
    return palette;
}

// Only the stone, sky and accent ramps come from the theme; water, lava, wood, items and other
// fixed materials look alike in all themes. The tile numbers never depend on the theme, so one map
// can be shown with any tileset.
std::vector<std::uint8_t> DrawDemoTileset(const TDemoTheme& theme)
{
    using namespace DemoTiles;
    std::vector<std::uint8_t> image(Width * Height, 0);
    const int stone = theme.StoneRamp, sky = theme.SkyRamp, accent = theme.AccentRamp;
    auto tile = [&](int number) { return TilePainter(image, number); };
    // Gives objects that don't fill their tile the same dim background as the blank wall, then
    // hands back the painter for the details.
    auto wallTile = [&](int number) {
        TilePainter painter = tile(number);
        painter.Texture(stone, 4, 1);
        return painter;
    };

    wallTile(BlankWall);
    // Shades cycle through 9, 8, 7 while the joints alternate, so neighbouring brick tiles don't
    // repeat exactly.
    for (int i = 0; i < 7; ++i)
        tile(Bricks + i).Bricks(stone, 9 - i % 3, i % 2);
    {
        TilePainter cracked = tile(Shootable);
        cracked.Bricks(stone, 8, 0);
        // A jagged crack from (3, 2) down to (10, 13): i / 2 drifts right while i % 3 jerks
        // sideways. Shade 1 is darker than this tile's mortar, which is shade 3.
        for (int i = 0; i < 12; ++i)
            cracked.Set(3 + i / 2 + (i % 3), 2 + i, TilePainter::Shade(stone, 1));
    }
    tile(9).Bricks(stone, 6, 1);
    for (int i = 0; i < 6; ++i)
        tile(Planks + i).Planks(Browns, 8 + i % 3);
    {
        // Earth first, then turf over it. The noise depends only on the column, so each column
        // keeps one depth of 4 to 6 rows for its whole loop, fading from shade 12 at the top.
        TilePainter grass = tile(Grass);
        grass.Texture(Browns, 6, 2);
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 4 + Noise(x, 1, 5) % 3; ++y)
                grass.Set(x, y, TilePainter::Shade(Greens, 12 - y));
    }
    for (int i = 1; i < 4; ++i)
        tile(Grass + i).Texture(Browns, 5 + i, 2);
    for (int i = 0; i < 12; ++i) {
        TilePainter painter = tile(Sky + i);
        // The gradient must precede the clouds. Three overlapping discs form a cloud, with the
        // brightest drawn last; discs reaching past the edge are cut off there.
        painter.Gradient(sky, 6 + i % 4, 10 + i % 4);
        if (i < 8) // clouds
            for (int k = 0; k < 3; ++k)
                painter.Disc(3 + (i * 5 + k * 5) % 12, 5 + (i + k * 3) % 7, 3.2,
                             TilePainter::Shade(Clouds, 10 + k * 2));
    }
    for (int i = 0; i < 4; ++i) {
        TilePainter water = tile(Water + i);
        water.Gradient(Waters, 11 - i, 6 - i);
        // A bright ripple one pixel high. The rounded sine is -1, 0 or 1, so the surface tile uses
        // rows 0..2 and the deeper ones rows 5..7. Adding i * 4 shifts the wave from tile to tile.
        for (int x = 0; x < 16; ++x)
            water.Set(x,
                      (i == 0 ? 1 : 6) + static_cast<int>(std::lround(std::sin((x + i * 4) * 0.8))),
                      TilePainter::Shade(Waters, 14));
        TilePainter lava = tile(Lava + i);
        // Lava gets darker with depth, from shade 7 to 4, and the two hot spots move with i so the
        // four tiles differ.
        lava.Texture(Lavas, 7 - i, 2);
        lava.Disc(4 + i * 3, 5 + i * 2, 1.8, TilePainter::Shade(Lavas, 14));
        lava.Disc(11 - i, 11, 1.5, TilePainter::Shade(Lavas, 12));
    }
    {
        TilePainter floor = wallTile(Spikes);
        floor.Sprite(Silvers, SpikeArt);
        TilePainter ceiling = wallTile(Spikes + 1);
        // The ceiling is the floor tile turned upside down, read back from the image, so the floor
        // must be finished before this loop.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ceiling.Set(x, y, floor.Get(x, 15 - y));
    }

    // The twelve items in item-table order, each on the blank wall.
    const struct
    {
        // The position in this table is the tile offset: entry 11, the gold key, becomes tile 44 +
        // 11 = 55. Reordering the entries would change which picture an item gets.
        int ramp;
        const char* const* art;
    } items[12] = {{Reds, GemArt},        {Cyans, GemArt},   {Golds, GobletArt}, {Golds, CrownArt},
                   {Purples, CrystalArt}, {Reds, PotionArt}, {Lavas, FlameArt},  {Golds, ArrowsArt},
                   {Greens, JumpArt},     {Cyans, LaserArt}, {Silvers, KeyArt},  {Golds, KeyArt}};
    for (int i = 0; i < 12; ++i)
        wallTile(Items + i).Sprite(items[i].ramp, items[i].art);
    wallTile(Teleport).Sprite(Purples, TeleportArt);
    wallTile(SilverKeyhole).Sprite(Silvers, KeyholeArt);
    wallTile(GoldKeyhole).Sprite(Golds, KeyholeArt);
    // State 0 draws the lever down and state 1 up, which relies on SwitchUp directly following
    // SwitchDown.
    for (int state = 0; state < 2; ++state) {
        TilePainter lever = wallTile(SwitchDown + state);
        lever.Rect(4, 10, 11, 13, TilePainter::Shade(Silvers, 8));
        lever.Rect(4, 14, 11, 14, TilePainter::Shade(Silvers, 3));
        // Rises from row 9 to row 3 and moves one column every two steps, ending at x = 11 or x =
        // 4, where the knob is centred.
        for (int k = 0; k < 7; ++k) // the handle leans left when down, right when up
            lever.Set(state ? 8 + k / 2 : 7 - k / 2, 9 - k, TilePainter::Shade(Browns, 10));
        lever.Disc(state ? 11.5 : 4.5, 2.5, 1.8, TilePainter::Shade(accent, 13));
    }

    // Window edges: the blank wall with a bevel on the side facing the hole.
    const struct
    {
        // Inclusive corners, in tile order: right, bottom, left and top sides, then the bottom
        // right, bottom left, top right and top left corners, and last a small square in the
        // middle.
        int x0, y0, x1, y1;
    } bevels[9] = {{13, 0, 15, 15}, {0, 13, 15, 15}, {0, 0, 2, 15}, {0, 0, 15, 2}, {13, 13, 15, 15},
                   {0, 13, 2, 15},  {13, 0, 15, 2},  {0, 0, 2, 2},  {6, 6, 9, 9}};
    for (int i = 0; i < 9; ++i) {
        TilePainter edge = wallTile(WindowEdges + i);
        edge.Rect(bevels[i].x0, bevels[i].y0, bevels[i].x1, bevels[i].y1,
                  TilePainter::Shade(stone, 13));
    }
    for (int i = 0; i < 2; ++i) {
        // The second flame is smaller, brighter and one pixel further right. The golden core is
        // drawn last so that the flame doesn't cover it.
        TilePainter torch = wallTile(Torch + i);
        torch.Rect(7, 8, 8, 15, TilePainter::Shade(Browns, 7));
        torch.Disc(7.5 + i, 5, 3 - i * 0.5, TilePainter::Shade(Lavas, 12 + i * 2));
        torch.Disc(7.5, 5.5, 1.2, TilePainter::Shade(Golds, 15));
    }
    {
        TilePainter bars = wallTile(Decor);
        for (int x = 2; x < 16; x += 4)
            bars.Rect(x, 0, x, 15, TilePainter::Shade(Greys, 4));
        TilePainter chain = wallTile(Decor + 1);
        // Links are centred every 4 rows. Radius 1.8 makes each one 2, 4, 4 and 2 pixels wide over
        // its four rows, so they touch but stay distinct.
        for (int y = 0; y < 16; y += 4)
            chain.Disc(8, y + 2, 1.8, TilePainter::Shade(Silvers, 6));
        TilePainter banner = wallTile(Decor + 2);
        banner.Rect(3, 0, 12, 12, TilePainter::Shade(accent, 9));
        banner.Rect(6, 3, 9, 8, TilePainter::Shade(Golds, 12));
        // Barrel and crate start from a plain tile because Planks covers all of it; the bands go
        // on top.
        TilePainter barrel = tile(Decor + 3);
        barrel.Planks(Browns, 7);
        barrel.Rect(0, 3, 15, 4, TilePainter::Shade(Greys, 5));
        barrel.Rect(0, 11, 15, 12, TilePainter::Shade(Greys, 5));
        TilePainter crate = tile(Decor + 4);
        crate.Planks(Sands, 8);
        crate.Rect(0, 0, 15, 1, TilePainter::Shade(Browns, 4));
        crate.Rect(0, 14, 15, 15, TilePainter::Shade(Browns, 4));
    }
    for (int i = 0; i < 3; ++i) {
        TilePainter pillar = tile(Pillar + i);
        pillar.Gradient(Greys, 3, 3);
        pillar.Rect(3, 0, 12, 15, TilePainter::Shade(stone, 11));
        pillar.Rect(3, 0, 4, 15, TilePainter::Shade(stone, 14));
        // The top tile gets a capital in rows 0..3 and the base tile a foot in rows 12..15, both
        // wider than the shaft. The middle tile gets neither, so it can be stacked between them.
        if (i != 1)
            pillar.Rect(1, i == 0 ? 0 : 12, 14, i == 0 ? 3 : 15, TilePainter::Shade(stone, 12));
    }
    for (int i = 0; i < 4; ++i) {
        TilePainter vines = tile(Vines + i);
        vines.Texture(Forest, 5 + i, 3);
        // The stem moves one pixel right per row and wraps within columns 4..11; i shifts its
        // starting point.
        for (int y = 0; y < 16; ++y)
            vines.Set(4 + (y + i) % 8, y, TilePainter::Shade(Greens, 13));
    }
    // Uses the same pattern as the ordinary bricks but darker: shades 5 to 7 instead of 7 to 9.
    for (int i = 0; i < 8; ++i)
        tile(SecretBricks + i).Bricks(stone, 5 + i % 3, i % 2);
    // The six sets filled here have 20 tiles each and start at multiples of 20, so each occupies
    // one full row of the image.
    for (int i = 0; i < 20; ++i) {
        TilePainter mossy = tile(MossyBricks + i);
        mossy.Bricks(stone, 8 - i % 4, i % 2);
        // Later tiles get more moss, from 10 specks up to 29. Seeds 1 and 2 keep column and row
        // independent; specks may coincide, so fewer pixels can end up green.
        for (int k = 0; k < 10 + i; ++k)
            mossy.Set(Noise(k, i, 1) % 16, Noise(k, i, 2) % 16,
                      TilePainter::Shade(Greens, 7 + k % 5));
        tile(MetalPlates + i).Gradient(Silvers, 4 + i % 6, 10 + i % 5);
        TilePainter plate = tile(MetalPlates + i);
        // Rivets of 2 x 2 pixels in the top left and bottom right corners, drawn over the
        // gradient.
        for (int k : {2, 13})
            plate.Disc(k, k, 1, TilePainter::Shade(Silvers, 15));
        TilePainter block = tile(StoneBlocks + i);
        block.Texture(i % 2 ? stone : Sands, 7 + i % 4, 2);
        // Dark lines along the bottom and right edges separate blocks placed side by side. The
        // ramp choice must match the texture above: stone for odd tiles, Sands for even ones.
        block.Rect(0, 15, 15, 15, TilePainter::Shade(i % 2 ? stone : Sands, 2));
        block.Rect(15, 0, 15, 15, TilePainter::Shade(i % 2 ? stone : Sands, 2));
        tile(DarkBricks + i).Bricks(i % 2 ? CaveStone : Greys, 5 + i % 4, i % 2);
        TilePainter checker = tile(Checker + i);
        // Squares of 4 x 4 pixels; the sum of the square's column and row decides between accent
        // and sky.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                checker.Set(x, y,
                            TilePainter::Shade((x / 4 + y / 4) % 2 ? accent : sky, 5 + i % 8));
        // The contrast shrinks and then reverses within each group of ten: i = 0 runs from shade 0
        // to 15, i = 7 from 7 to 8, and i = 9 from 9 to 6.
        tile(Gradients + i).Gradient(i < 10 ? sky : accent, i % 10, 15 - i % 10);
    }
    // Rows 192..199 below the tiles: a strip of the sky ramp, as the game's own images have.
    for (int y = 192; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image[static_cast<std::size_t>(y * Width + x)] =
                static_cast<std::uint8_t>(sky + x * 16 / Width);
    return image;
}

// Three 5s become 195, 5; a single 200 becomes 193, 200; seventy 7s become 255, 7, 199, 7. The
// image width isn't known here, so runs may continue from one row into the next. Empty input
// yields just the header.
std::vector<std::uint8_t> EncodeRunLength(const std::vector<std::uint8_t>& indexes)
{
    std::vector<std::uint8_t> stored(128, 0);
    const char signature[] = "Zarbo Mirel demo tileset";
    // The - 1 leaves out the terminating zero. The signature must fit in the 128 bytes reserved
    // above; the rest of the header stays zero.
    std::copy(signature, signature + sizeof signature - 1, stored.begin());
    for (std::size_t i = 0; i < indexes.size();) {
        std::size_t run = 1;
        // The bounds test comes first so that indexes[i + run] is never read past the end. A run
        // stops at 63, the largest count six bits hold.
        while (i + run < indexes.size() && run < 63 && indexes[i + run] == indexes[i])
            ++run;
        // A lone index below 192 is stored as it is. From 192 up it would be read as a run count,
        // so it needs a prefix even for a run of one.
        if (run > 1 || indexes[i] >= 192)
            stored.push_back(static_cast<std::uint8_t>(192 + run));
        stored.push_back(indexes[i]);
        i += run;
    }
    return stored;
}
