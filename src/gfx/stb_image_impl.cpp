// Third-party code, built without our warning flags.
#define STB_IMAGE_IMPLEMENTATION
#include "gfx/stb_image_config.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
