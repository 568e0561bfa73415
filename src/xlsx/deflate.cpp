/*
 * Compresses a whole part into a raw deflate stream with the CRC-32 and size of its input, and
 * inflates such a stream back into a buffer of exactly the recorded size. The build picks one of
 * two bodies. With libdeflate, each thread keeps its compressors and decompressor until it exits,
 * so repeated calls skip allocating them. With zlib, every call sets up and ends its own stream.
 */
#include "xlsx/deflate.h"

#include <memory>
#include <new>

#ifdef CORVANE_HAVE_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>
#endif

namespace corvane::xlsx {

#ifdef CORVANE_HAVE_LIBDEFLATE

namespace {
struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// A compressor holds its match tables (hundreds of kB): one per thread and level, kept.
libdeflate_compressor* CompressorFor(int level) {
  // Indexed directly by level, so slot 0 stays empty; Deflate clamps the level to 1..12 before
  // calling.
  thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressors[13];
  auto& compressor = compressors[level];
  // A failed allocation leaves the slot null, so a later call tries again; Deflate turns null into
  // bad_alloc.
  if (!compressor) compressor.reset(libdeflate_alloc_compressor(level));
  return compressor.get();
}
}  // namespace

DeflatedPart Deflate(std::string_view bytes, int level) {
  if (level < 1) level = 1;
  if (level > 12) level = 12;
  libdeflate_compressor* compressor = CompressorFor(level);
  if (compressor == nullptr) throw std::bad_alloc();
  DeflatedPart part;
  part.size = bytes.size();
  part.crc = libdeflate_crc32(0, bytes.data(), bytes.size());
  // Into a buffer left uninitialised (the bound exceeds the input), then only what was written.
  const size_t bound = libdeflate_deflate_compress_bound(compressor, bytes.size());
  const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bound);
  const size_t written = libdeflate_deflate_compress(compressor, bytes.data(), bytes.size(), buffer.get(), bound);
  part.data.assign(buffer.get(), written);  // never 0: the bound always fits
  return part;
}

bool Inflate(const DeflatedPart& part, std::string& out) {
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) throw std::bad_alloc();
  // The buffer is exactly the recorded size. A stream that would give more fails for lack of
  // space, and one that gives less leaves `got` short, so both return false.
  out.resize(static_cast<size_t>(part.size));
  size_t got = 0;
  const libdeflate_result result = libdeflate_deflate_decompress(decompressor.get(), part.data.data(), part.data.size(),
                                                                 out.data(), out.size(), &got);
  return result == LIBDEFLATE_SUCCESS && got == part.size;
}

#else

DeflatedPart Deflate(std::string_view bytes, int level) {
  // zlib's middle levels make larger output than libdeflate's: anything but the fastest
  // takes zlib's default.
  level = level <= 1 ? 1 : 6;
  // Levels 0 and below become 1 as well: 0 and 1 give 1, and 2 through 12 give 6.
  DeflatedPart part;
  part.size = bytes.size();
  part.crc = static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
  z_stream stream{};
  // Negative window bits: a raw deflate stream, as zip holds it.
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  // deflateBound is the largest output this stream can make for this input, so one Z_FINISH call
  // is expected to finish; any other result throws below.
  part.data.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(part.data.data());
  stream.avail_out = static_cast<uInt>(part.data.size());
  const int result = deflate(&stream, Z_FINISH);
  // Trimmed to what was written, whichever result came back, before deflateEnd frees the stream.
  part.data.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::bad_alloc();
  part.data.shrink_to_fit();
  return part;
}

bool Inflate(const DeflatedPart& part, std::string& out) {
  // As in the libdeflate branch, a longer stream stops with the buffer full and no stream end, and
  // a shorter one ends below part.size; both give false.
  out.resize(static_cast<size_t>(part.size));
  z_stream stream{};
  // A failed setup returns false here, where Deflate throws.
  if (inflateInit2(&stream, -15) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data.data()));
  stream.avail_in = static_cast<uInt>(part.data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  const bool whole = result == Z_STREAM_END && stream.total_out == part.size;
  inflateEnd(&stream);
  return whole;
}

#endif

}  // namespace corvane::xlsx
