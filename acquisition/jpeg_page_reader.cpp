#include "jpeg_page_reader.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "packed_dib_layout.h"

namespace {

struct JpegErrorManager {
  jpeg_error_mgr standard;
  std::jmp_buf jump;
  void (*emitStandard)(j_common_ptr, int);
  bool damaged;  // the library met data cut short or corrupt
};

// The library's progress reports, passed on to the reader's progress; a stop leaves the
// library the way a fatal error does.
struct JpegProgress {
  jpeg_progress_mgr standard;
  orla::ReadProgress* progress;
  bool stopped;
};

// One decoding run. It lives in the frame of LoadJpegFileAsDib, outside the function that
// calls setjmp, so everything written here before a fatal error is still valid after the jump.
struct JpegSession {
  jpeg_decompress_struct decoder{};
  JpegErrorManager errors{};
  JpegProgress progress{};
  bool created = false;
  orla::MemBlock dib = nullptr;
  std::uint8_t* bits = nullptr;  // the locked block, or null
};

// Fatal libjpeg errors: let the library print its message to the standard error stream and
// return to the reader. The messages stay on stderr on purpose: the dialog program has no
// console, so the operator sees nothing, while a developer who starts it from a terminal, or
// a test log, learns why a file failed.
void JpegErrorExit(j_common_ptr decoder) {
  (*decoder->err->output_message)(decoder);
  std::longjmp(reinterpret_cast<JpegErrorManager*>(decoder->err)->jump, 1);
}

// The warnings that say the file's data ended early or is corrupt. The library goes on past
// them with made-up data, so the page is given, but the operator must learn that it is not
// the image the file once held.
bool IsDamage(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
      return true;
    default:
      return false;
  }
}

void JpegEmitMessage(j_common_ptr decoder, int level) {
  auto* errors = reinterpret_cast<JpegErrorManager*>(decoder->err);
  if (level < 0 && IsDamage(decoder->err->msg_code)) errors->damaged = true;
  errors->emitStandard(decoder, level);
}

// Called by the library between rows and scans, also while jpeg_start_decompress reads every
// scan of a progressive file, which takes as long as the decoding that follows it.
void JpegProgressMonitor(j_common_ptr decoder) {
  auto* monitor = reinterpret_cast<JpegProgress*>(decoder->progress);
  const std::int64_t passes = monitor->standard.total_passes > 0 ? monitor->standard.total_passes : 1;
  const std::int64_t limit = monitor->standard.pass_limit > 0 ? monitor->standard.pass_limit : 1;
  const std::int64_t done = monitor->standard.completed_passes * limit + monitor->standard.pass_counter;
  if (!orla::ReadOn(monitor->progress, done, passes * limit)) {
    monitor->stopped = true;
    std::longjmp(reinterpret_cast<JpegErrorManager*>(decoder->err)->jump, 1);
  }
}

std::int32_t DensityToPixelsPerMetre(std::uint8_t unit, std::uint16_t density) {
  if (unit == 2) return std::int32_t{density} * 100;  // dots per centimetre
  return static_cast<std::int32_t>(density / 2.54 * 100);
}

std::uint8_t Multiply255(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// Blue, green, red of one CMYK sample. Files with an Adobe marker store the inks inverted
// (255 is no ink); plain CMYK stores 255 as full ink.
void CmykToBgr(const JSAMPLE* cmyk, bool inverted, std::uint8_t* bgr) {
  unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
  if (!inverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  bgr[0] = Multiply255(y, k);
  bgr[1] = Multiply255(m, k);
  bgr[2] = Multiply255(c, k);
}

void StoreLine(const JSAMPLE* line, const jpeg_decompress_struct& decoder, std::uint8_t* row) {
  const JDIMENSION width = decoder.output_width;
  switch (decoder.output_components) {
    case 1:
      std::memcpy(row, line, width);
      break;
    case 3:
      for (JDIMENSION x = 0; x < width; ++x, line += 3, row += 3) {
        row[0] = line[2];
        row[1] = line[1];
        row[2] = line[0];
      }
      break;
    case 4:
      for (JDIMENSION x = 0; x < width; ++x, line += 4, row += 3) CmykToBgr(line, decoder.saw_Adobe_marker, row);
      break;
  }
}

// Bytes of the coefficient buffers the library keeps for the whole image when the file has
// several scans (progressive files, and files whose components come in scans of their own):
// one 64-coefficient block for every 8 x 8 samples of every component, rounded up as the
// library rounds them.
std::int64_t WholeImageCoefficientBytes(const jpeg_decompress_struct& decoder) {
  if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&decoder))) return 0;
  std::int64_t bytes = 0;
  for (int c = 0; c < decoder.num_components; ++c) {
    const jpeg_component_info& component = decoder.comp_info[c];
    const auto roundUp = [](std::int64_t value, std::int64_t step) {
      return step > 0 ? (value + step - 1) / step * step : value;
    };
    bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
             roundUp(component.height_in_blocks, component.v_samp_factor) * std::int64_t{sizeof(JBLOCK)};
  }
  return bytes;
}

// Runs the decoder into session.dib. Returns on success and after a fatal error alike; the
// caller cleans up from what the session holds. No object with a destructor lives here, since
// longjmp would skip it.
void Decode(JpegSession& session, std::FILE* file) {
  jpeg_decompress_struct& decoder = session.decoder;
  decoder.err = jpeg_std_error(&session.errors.standard);
  session.errors.standard.error_exit = JpegErrorExit;
  session.errors.emitStandard = session.errors.standard.emit_message;
  session.errors.standard.emit_message = JpegEmitMessage;
  if (setjmp(session.errors.jump) != 0) {
    // A fatal error once the page was being decoded leaves what was decoded: a damaged page.
    if (session.bits != nullptr) session.errors.damaged = true;
    return;
  }

  jpeg_create_decompress(&decoder);
  session.created = true;
  if (session.progress.progress != nullptr) {
    session.progress.standard.progress_monitor = JpegProgressMonitor;
    decoder.progress = &session.progress.standard;
  }
  // The library's own memory stays within what one page may take: a few header bytes must not
  // make it allocate gigabytes, whatever the checks below leave out.
  decoder.mem->max_memory_to_use = static_cast<long>(orla::kMaxPageBytes);
  jpeg_stdio_src(&decoder, file);
  jpeg_read_header(&decoder, TRUE);
  jpeg_calc_output_dimensions(&decoder);

  // The page the header claims is checked before anything is decoded: a page too large for a
  // bitmap, or whose coefficient buffers would take more than such a page, is refused at once.
  const int components = decoder.output_components;
  if (components != 1 && components != 3 && components != 4) return;
  // CMYK is delivered as colour: three bytes per pixel like RGB.
  const int storedComponents = components == 1 ? 1 : 3;
  orla::PackedDibLayout layout;
  if (!orla::PlanPackedDib(decoder.output_width, decoder.output_height, 8 * storedComponents,
                           components == 1 ? 1024 : 0, layout)) {
    return;
  }
  if (WholeImageCoefficientBytes(decoder) > orla::kMaxPageBytes) return;

  jpeg_start_decompress(&decoder);
  session.dib = orla::AllocateBlock(static_cast<std::size_t>(layout.blockSize));
  if (session.dib == nullptr) return;
  session.bits = static_cast<std::uint8_t*>(orla::LockBlock(session.dib));
  if (session.bits == nullptr) return;

  orla::DibHeaderFields fields;
  fields.width = static_cast<std::int32_t>(decoder.output_width);
  fields.height = static_cast<std::int32_t>(decoder.output_height);
  fields.bitCount = static_cast<std::uint16_t>(8 * storedComponents);
  fields.sizeImage = static_cast<std::uint32_t>(layout.blockSize);
  fields.xPelsPerMeter = DensityToPixelsPerMetre(decoder.density_unit, decoder.X_density);
  fields.yPelsPerMeter = DensityToPixelsPerMetre(decoder.density_unit, decoder.Y_density);
  orla::WriteDibHeader(session.bits, fields);
  if (components == 1) orla::WriteGreyPalette(session.bits);

  std::uint8_t* pixels = session.bits + 40 + GetDibPaletteSize(session.bits);
  JSAMPARRAY line = (*decoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decoder), JPOOL_IMAGE,
                                                 decoder.output_width * static_cast<JDIMENSION>(components), 1);
  while (decoder.output_scanline < decoder.output_height) {
    const JDIMENSION lineNumber = decoder.output_scanline;
    if (jpeg_read_scanlines(&decoder, line, 1) != 1) break;
    StoreLine(line[0], decoder, pixels + (decoder.output_height - 1 - lineNumber) * layout.stride);
  }
  jpeg_finish_decompress(&decoder);
}

}  // namespace

PackedDib LoadJpegFileAsDib(const char* fileName, orla::ReadProgress* progress, bool* damaged) {
  if (damaged != nullptr) *damaged = false;
  if (fileName == nullptr) return nullptr;
  std::FILE* file = std::fopen(fileName, "rb");
  if (file == nullptr) return nullptr;

  JpegSession session;
  session.progress.progress = progress;
  Decode(session, file);

  if (session.created) jpeg_destroy_decompress(&session.decoder);
  std::fclose(file);
  if (session.bits != nullptr && !session.progress.stopped) {
    orla::UnlockBlock(session.dib);
    if (damaged != nullptr) *damaged = session.errors.damaged;
    return session.dib;
  }
  // Refused, stopped, or the block could not be locked: nothing is given.
  if (session.bits != nullptr) orla::UnlockBlock(session.dib);
  orla::FreeBlock(session.dib);
  return nullptr;
}
