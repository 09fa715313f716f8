// The image load on arbitrary bytes named as a PNG file: libspng's decode within the engine's
// limits, the texture and a draw, as the image target does for AVIF.
#define LUNETTE_FUZZ_IMAGE_NAME "input.png"
#include "image.cpp"
