#pragma once
// JPEG files to packed bitmaps. Neutral interface: no library or Windows types, so the winelib
// side can call it.

#include "packed_dib.h"
#include "read_progress.h"

// Decodes the JPEG file `fileName` into a new packed bitmap owned by the caller: 8 bits per
// pixel with a grey palette for grey files, 24 bits (blue, green, red) for colour and CMYK
// files. 0 when the file cannot be opened or decoded before the bitmap exists, or when the
// image is of an unsupported kind or too large, which the header tells before anything is
// decoded; a decoding error after that gives the bitmap as far as it was filled.
// `progress` is told how far the decoding has come as it goes; when it asks to stop, 0.
// `damaged`, when given, says whether the library found the data cut short or corrupt and
// made up what was missing (only ever set with a bitmap).
PackedDib LoadJpegFileAsDib(const char* fileName, orla::ReadProgress* progress = nullptr,
                            bool* damaged = nullptr);
