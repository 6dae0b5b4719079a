#include "formats/metafile.h"

#include <cstddef>

#include "formats/byte_cursor.h"

namespace kanvik {
namespace {

constexpr const char* kNotAMetafile = "Metafile is not valid";

constexpr std::uint32_t kEmfHeaderRecord = 1;
constexpr std::uint32_t kEmfMinHeaderSize = 88;
constexpr std::size_t kEmfSignatureOffset = 40;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableWordsSummed = 10;
constexpr std::size_t kWmfHeaderSize = 18;

// A file too short for either check is no metafile, so the cursors' short reads throw the
// very message CheckMetafile would.

// An enhanced metafile opens with its header record, which carries the signature.
bool IsEnhancedMetafile(std::span<const std::uint8_t> file) {
  ByteCursor in(file, kNotAMetafile);
  if (in.U32() != kEmfHeaderRecord) return false;
  const std::uint32_t recordSize = in.U32();
  if (recordSize < kEmfMinHeaderSize || recordSize > file.size()) return false;
  in.Seek(kEmfSignatureOffset);
  return in.U32() == kEmfSignature;
}

// A placeable metafile: the key, a header whose checksum is the XOR of the ten 16-bit words
// before it, then the Windows metafile header itself.
bool IsPlaceableMetafile(std::span<const std::uint8_t> file) {
  ByteCursor in(file, kNotAMetafile);
  if (in.U32() != kPlaceableKey) return false;
  in.Seek(0);
  std::uint16_t sum = 0;
  for (int i = 0; i < kPlaceableWordsSummed; ++i) sum ^= in.U16();
  if (in.U16() != sum) return false;
  return in.Remaining() >= kWmfHeaderSize;
}

}  // namespace

void CheckMetafile(std::span<const std::uint8_t> file) {
  if (!IsEnhancedMetafile(file) && !IsPlaceableMetafile(file)) throw Error(kNotAMetafile);
}

}  // namespace kanvik
