/*
 * Builds JPEG files in memory with libjpeg from a JpegSpec, so tests can feed the real decoder.
 * JpegComponents sets the component count, which EncodeJpeg uses both to check the sample buffer
 * and to pick the input colour space. FlatSamples makes a one-colour buffer for a spec, and
 * WithFrameSides patches the encoded frame header so the file claims other sides than its data
 * has.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <jpeglib.h>

namespace orla::test {

// Cmyk and Ycck both fall to the default of four components.
int JpegComponents(JpegKind kind) {
  switch (kind) {
    case JpegKind::Grey: return 1;
    case JpegKind::Rgb: return 3;
    case JpegKind::TwoComponents: return 2;
    default: return 4;
  }
}

// The pixel is repeated width × height times, so an 8×8 spec with pixel {128} gives 64 bytes.
std::vector<std::uint8_t> FlatSamples(const JpegSpec& spec, std::vector<std::uint8_t> pixel) {
  std::vector<std::uint8_t> samples;
  for (int i = 0; i < spec.width * spec.height; ++i) samples.insert(samples.end(), pixel.begin(), pixel.end());
  return samples;
}

std::vector<std::uint8_t> EncodeJpeg(const JpegSpec& spec) {
  const int components = JpegComponents(spec.kind);
  // Checked before any libjpeg state exists, so throwing leaves nothing to destroy.
  if (spec.samples.size() != static_cast<std::size_t>(spec.width) * spec.height * components) {
    throw std::invalid_argument("JPEG samples do not match the size");
  }
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = static_cast<JDIMENSION>(spec.width);
  encoder.image_height = static_cast<JDIMENSION>(spec.height);
  encoder.input_components = components;
  // Two components have no libjpeg colour space and go in as JCS_UNKNOWN; this must be set before
  // jpeg_set_defaults, which reads it.
  encoder.in_color_space = components == 1   ? JCS_GRAYSCALE
                           : components == 3 ? JCS_RGB
                           : components == 4 ? JCS_CMYK
                                             : JCS_UNKNOWN;
  jpeg_set_defaults(&encoder);
  // The input stays CMYK; only the colour space written to the file becomes YCCK.
  if (spec.kind == JpegKind::Ycck) jpeg_set_colorspace(&encoder, JCS_YCCK);
  jpeg_set_quality(&encoder, spec.quality, TRUE);
  if (spec.kind == JpegKind::Rgb) {
    // No chroma subsampling: flat test colours come back within a step or two.
    for (int c = 0; c < 3; ++c) encoder.comp_info[c].h_samp_factor = encoder.comp_info[c].v_samp_factor = 1;
  }
  // Set after jpeg_set_defaults and jpeg_set_colorspace, which would otherwise overwrite the JFIF
  // and Adobe flags.
  encoder.write_JFIF_header = spec.writeJfif ? TRUE : FALSE;
  encoder.density_unit = spec.densityUnit;
  encoder.X_density = spec.xDensity;
  encoder.Y_density = spec.yDensity;
  encoder.write_Adobe_marker = spec.writeAdobe ? TRUE : FALSE;
  if (spec.progressive) jpeg_simple_progression(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(spec.width) * components;
  while (encoder.next_scanline < encoder.image_height) {
    // Row b starts at b × width × components; libjpeg takes a non-const row pointer but only reads
    // it.
    JSAMPROW row = const_cast<JSAMPROW>(spec.samples.data() + encoder.next_scanline * rowBytes);
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  // Copied out before destroying the encoder, and the buffer jpeg_mem_dest allocated is released
  // with free.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&encoder);
  std::free(buffer);
  return bytes;
}

std::vector<std::uint8_t> WithFrameSides(std::vector<std::uint8_t> bytes, std::uint16_t width, std::uint16_t height) {
  // Finds the first SOF0–SOF2 marker; after its two length bytes and one precision byte come
  // height then width, each big-endian. The bound keeps byte i+8 in range; with no such marker the
  // bytes come back unchanged.
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] >= 0xC0 && bytes[i + 1] <= 0xC2) {
      bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(height);
      bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return bytes;
}

}  // namespace orla::test
