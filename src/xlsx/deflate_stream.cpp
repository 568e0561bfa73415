#include <zlib.h>

#include <algorithm>
#include <new>
#include <vector>

#include "xlsx/deflate.h"

namespace corvane::xlsx {
namespace {
// Output is gathered in pieces of this size and joined once at the end: a string doubling as
// it grows would hold its old and new buffers at once.
constexpr size_t kOutputPiece = size_t{1} << 20;
}  // namespace

struct DeflateStream::State {
  z_stream stream{};
  DeflatedPart part;
  std::vector<std::string> pieces;

  void Pump(int flush) {
    int result = Z_OK;
    do {
      if (stream.avail_out == 0) {
        std::string& piece = pieces.emplace_back();
        piece.resize(kOutputPiece);
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
      }
      result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) throw std::bad_alloc();
    } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }
};

DeflateStream::DeflateStream() : state_(std::make_unique<State>()) {
  // Negative window bits: a raw deflate stream, as zip holds it.
  if (deflateInit2(&state_->stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
}

DeflateStream::~DeflateStream() { deflateEnd(&state_->stream); }

void DeflateStream::Add(std::string_view bytes) {
  State& state = *state_;
  state.part.size += bytes.size();
  state.part.crc = static_cast<std::uint32_t>(
      crc32_z(state.part.crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
  // zlib counts input in 32 bits: larger pieces go in slices.
  while (!bytes.empty()) {
    const size_t slice = std::min<size_t>(bytes.size(), size_t{1} << 30);
    state.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    state.stream.avail_in = static_cast<uInt>(slice);
    state.Pump(Z_NO_FLUSH);
    bytes.remove_prefix(slice);
  }
}

DeflatedPart DeflateStream::Finish() {
  State& state = *state_;
  state.stream.avail_in = 0;
  state.Pump(Z_FINISH);
  std::string& data = state.part.data;
  data.reserve(state.stream.total_out);
  for (std::string& piece : state.pieces) {
    const size_t used = std::min(piece.size(), static_cast<size_t>(state.stream.total_out) - data.size());
    data.append(piece, 0, used);
    std::string().swap(piece);
  }
  state.pieces.clear();
  return std::move(state.part);
}

}  // namespace corvane::xlsx
