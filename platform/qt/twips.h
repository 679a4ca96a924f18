#pragma once
// Window sizes and positions of the forms are given in twips (1/1440 inch). Qt's logical pixels are laid out
// at 96 dpi, so a logical pixel is always 15 twips, whatever the screen's scaling.

namespace platform {

inline constexpr int TwipsPerPixel = 15;

// Twips to logical pixels, rounded to the nearest pixel (halves away from zero).
constexpr int Twips(int twips) {
    return twips >= 0 ? (2 * twips + TwipsPerPixel) / (2 * TwipsPerPixel)
                      : -((-2 * twips + TwipsPerPixel) / (2 * TwipsPerPixel));
}

} // namespace platform
