/*
 * Builds whole PDF files in memory for tests. BuildPdf reserves object numbers from a Document,
 * then writes each object's bytes in whatever order suits it, and Finish adds the cross-reference
 * table and trailer from the offsets recorded along the way. A number must be reserved before
 * Object or Stream writes it. When security is given, the encryption dictionary is written first
 * and Encrypt is called before any Stream, so every content and image stream is stored encrypted,
 * while Object bodies never are. Images become either /Im<i> XObject streams or inline BI/ID/EI
 * data inside the page's content stream.
 */
#include "pdf_writer.h"

#include <cstdio>
#include <stdexcept>
#include <zlib.h>

#include "pdf_encryption.h"

namespace orla::test {
namespace {

// The buffer is sized by compressBound so compress cannot run out of room; on success `size` holds
// the bytes written and resize drops the rest.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  if (compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) {
    throw std::runtime_error("zlib cannot compress");
  }
  out.resize(size);
  return out;
}

// None maps to an empty name, but ImageEntries never asks for it because it skips /Filter for
// None.
std::string FilterName(PdfFilter filter) {
  switch (filter) {
    case PdfFilter::Flate: return "/FlateDecode";
    case PdfFilter::Dct: return "/DCTDecode";
    default: return "";
  }
}

// The image dictionary entries shared by XObjects and inline images.
std::string ImageEntries(const PdfImage& image) {
  std::string s = "/Width " + std::to_string(image.width) + " /Height " + std::to_string(image.height);
  // An image mask is written without /ColorSpace and /BitsPerComponent; every other image gets
  // both.
  if (image.imageMask) {
    s += " /ImageMask true";
  } else {
    s += " /ColorSpace " + image.colorSpace + " /BitsPerComponent " + std::to_string(image.bitsPerComponent);
  }
  if (!image.decode.empty()) s += " /Decode " + image.decode;
  if (image.filter != PdfFilter::None) s += " /Filter " + FilterName(image.filter);
  return s;
}

// Only Flate is compressed here; Dct data is already a JPEG file and None data is raw samples, so
// both are stored as given.
std::vector<std::uint8_t> StoredData(const PdfImage& image) {
  return image.filter == PdfFilter::Flate ? Deflate(image.data) : image.data;
}

// Each byte becomes two uppercase hex digits, e.g. {0x0A, 0xFF} gives "<0AFF>"; `digits` holds two
// digits plus the terminator.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out = "<";
  for (const std::uint8_t b : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", b);
    out += digits;
  }
  return out + ">";
}

class Document {
 public:
  // Streams written from here on are encrypted, and the trailer names `dictionary` (an object
  // of the document) and the file's ID.
  void Encrypt(const PdfEncryption& encryption, int dictionary, std::vector<std::uint8_t> fileId) {
    // Only the address is kept, so `encryption` must outlive this Document; BuildPdf keeps both in
    // one scope.
    encryption_ = &encryption;
    encryptionObject_ = dictionary;
    fileId_ = std::move(fileId);
  }
  // Numbers start at 1 because xref entry 0 is the free-list head: the first call returns 1, the
  // third 3. The offset stays 0 until Begin writes the object.
  int Reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
  }
  void Object(int number, const std::string& body) {
    Begin(number);
    Append(body + "\nendobj\n");
  }
  void Stream(int number, const std::string& dictionary, const std::vector<std::uint8_t>& plain) {
    // The stream key depends on the object number, and /Length counts the stored bytes, not the
    // plain ones.
    const std::vector<std::uint8_t> data = encryption_ != nullptr ? encryption_->EncryptStream(number, plain) : plain;
    Begin(number);
    Append("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    Append("\nendstream\nendobj\n");
  }
  // For 5 reserved objects the subsection header reads "0 6". Each entry is 20 bytes (10-digit
  // offset, generation 00000, "n"), and `line` has room for them plus the terminator.
  std::vector<std::uint8_t> Finish(int root) {
    const std::size_t xref = bytes_.size();
    Append("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    for (std::size_t offset : offsets_) {
      char line[24];
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
      Append(line);
    }
    std::string encryption;
    if (encryption_ != nullptr) {
      // Both /ID strings are the same file ID that PdfEncryption received.
      encryption = " /Encrypt " + std::to_string(encryptionObject_) + " 0 R /ID [" + Hex(fileId_) + " " + Hex(fileId_) + "]";
    }
    Append("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) + " 0 R" +
           encryption + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    return bytes_;
  }
  void Append(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

 private:
  void Begin(int number) {
    // Index number-1 because numbering starts at 1; a number never reserved falls outside
    // offsets_.
    offsets_[static_cast<std::size_t>(number - 1)] = bytes_.size();
    Append(std::to_string(number) + " 0 obj\n");
  }
  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> offsets_;
  const PdfEncryption* encryption_ = nullptr;
  int encryptionObject_ = 0;
  std::vector<std::uint8_t> fileId_;
};

}  // namespace

std::vector<std::uint8_t> BuildPdf(const std::vector<PdfPage>& pages, const std::optional<PdfSecurity>& security) {
  Document doc;
  doc.Append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // The catalog, page tree and font get 1, 2 and 3 first so that pages can refer to them before
  // they are written at the end.
  const int catalog = doc.Reserve();
  const int pageTree = doc.Reserve();
  const int font = doc.Reserve();
  std::optional<PdfEncryption> encryption;
  if (security) {
    const std::vector<std::uint8_t> fileId = {0x4F, 0x52, 0x4C, 0x41, 0x20, 0x74, 0x65, 0x73,
                                              0x74, 0x20, 0x66, 0x69, 0x6C, 0x65, 0x20, 0x31};
    encryption.emplace(security->userPassword, security->ownerPassword, fileId);
    const int dictionary = doc.Reserve();
    doc.Object(dictionary, "<< /Filter /Standard /V 1 /R 2 /O " + Hex(encryption->ownerEntry()) + " /U " +
                               Hex(encryption->userEntry()) + " /P " + std::to_string(encryption->permissions()) +
                               " >>");
    doc.Encrypt(*encryption, dictionary, fileId);
  }
  std::string kids;
  for (const PdfPage& page : pages) {
    const int pageObject = doc.Reserve();
    const int contents = doc.Reserve();
    kids += std::to_string(pageObject) + " 0 R ";
    std::string xobjects;
    std::vector<std::uint8_t> content;
    auto append = [&content](const std::string& text) { content.insert(content.end(), text.begin(), text.end()); };
    for (std::size_t i = 0; i < page.images.size(); ++i) {
      const PdfImage& image = page.images[i];
      // Saves the graphics state and sets gray fill 0, which paints image masks. The default
      // matrix stretches the unit-square image over the 612 by 792 MediaBox.
      const std::string start = "q 0 g " + (image.placement.empty() ? "612 0 0 792 0 0" : image.placement) + " cm\n";
      if (image.inlineImage) {
        const std::vector<std::uint8_t> data = StoredData(image);
        // Each drawing repeats the stored bytes, so an inline image drawn three times carries its
        // data three times.
        const auto draw = [&](const std::string& at) {
          append(at + "BI " + ImageEntries(image) + " ID ");
          content.insert(content.end(), data.begin(), data.end());
          append("\nEI Q\n");
        };
        for (int d = 0; d < image.drawings; ++d) draw(start);
        for (const std::string& again : image.drawnAgainAt) draw("q 0 g " + again + " cm\n");
        continue;
      }
      const int imageObject = doc.Reserve();
      doc.Stream(imageObject, "/Type /XObject /Subtype /Image " + ImageEntries(image), StoredData(image));
      // The name takes the image's index, so inline images leave gaps: an inline image at 0 and an
      // XObject at 1 give /Im1 alone.
      const std::string name = "/Im" + std::to_string(i);
      xobjects += name + " " + std::to_string(imageObject) + " 0 R ";
      for (int d = 0; d < image.drawings; ++d) append(start + name + " Do Q\n");
      for (const std::string& again : image.drawnAgainAt) append("q 0 g " + again + " cm " + name + " Do Q\n");
    }
    // The text is drawn after the images, so it lies on top, in 24-point /F1 at 72 700.
    if (!page.text.empty()) append("BT /F1 24 Tf 72 700 Td (" + page.text + ") Tj ET\n");
    doc.Stream(contents, "", content);
    doc.Object(pageObject, "<< /Type /Page /Parent " + std::to_string(pageTree) +
                               " 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(contents) +
                               " 0 R /Resources << /Font << /F1 " + std::to_string(font) +
                               " 0 R >> /XObject << " + xobjects + ">> >> >>");
  }
  doc.Object(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  doc.Object(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  doc.Object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pageTree) + " 0 R >>");
  return doc.Finish(catalog);
}

// Bit 7 is the leftmost pixel and each row starts a fresh byte. For example, a 9-pixel row
// {1,0,0,0,0,0,0,0,1} gives 0x80 0x80, and any nonzero value counts as 1.
std::vector<std::uint8_t> PackBits1(const std::vector<std::vector<int>>& rows) {
  std::vector<std::uint8_t> out;
  for (const std::vector<int>& row : rows) {
    std::vector<std::uint8_t> packed((row.size() + 7) / 8, 0);
    for (std::size_t x = 0; x < row.size(); ++x) {
      if (row[x] != 0) packed[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

}  // namespace orla::test
