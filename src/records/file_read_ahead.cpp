#include "records/file_read_ahead.h"

#include <exception>
#include <system_error>
#include <utility>

#include "records/record_file.h"

namespace corvane {

FileReadAhead::FileReadAhead(std::vector<std::filesystem::path> files, std::size_t limit)
    : files_(std::move(files)), limit_(limit), slots_(kAhead) {
  if (files_.empty()) return;
  try {
    thread_ = std::thread([this] { ReadAll(); });
    reading_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: every file is read by the caller, as without reading ahead.
  }
}

FileReadAhead::~FileReadAhead() {
  if (!reading_) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool FileReadAhead::ReadOne(const std::filesystem::path& file, std::string& bytes) const {
  try {
    const RecordFile opened(file);
    if (!opened.Ok() || opened.Size() > limit_) return false;
    const std::size_t size = static_cast<std::size_t>(opened.Size());
    bytes.resize(size);  // the slot's earlier bytes leave their room: no allocation per file
    return opened.ReadAt(0, bytes.data(), size) == size;
  } catch (const std::exception&) {
    return false;  // out of memory: the caller's own read meets it
  }
}

void FileReadAhead::ReadAll() {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The slot of file i is free once the file kAhead before it has been handed out and
      // the caller has moved on from it.
      changed_.wait(lock, [&] { return stop_ || i + 1 < taken_ + kAhead; });
      if (stop_) return;
    }
    Slot& slot = slots_[i % kAhead];
    slot.held = ReadOne(files_[i], slot.bytes);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      read_ = i + 1;
    }
    changed_.notify_all();
  }
}

const std::string* FileReadAhead::Next() {
  if (taken_ >= files_.size()) return nullptr;
  const std::size_t index = taken_;
  if (!reading_) {
    ++taken_;
    return nullptr;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    ++taken_;  // the slot handed out before this one is free again
    changed_.notify_all();
    changed_.wait(lock, [&] { return read_ > index; });
  }
  const Slot& slot = slots_[index % kAhead];
  return slot.held ? &slot.bytes : nullptr;
}

}  // namespace corvane
