// Third-party code, built without our warning flags.
#define STB_IMAGE_IMPLEMENTATION
#include "gfx/stb_image.h"
