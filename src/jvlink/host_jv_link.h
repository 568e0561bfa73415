// A JvLink served by the JV-Link host (corvane-jvhost): started beside the program as a child
// and talked to over its standard streams, or reached over TCP on another machine with a
// token. The downloads cannot tell it from any other JvLink.
//
// Records come in batches: one Read request brings the next JVRead results (up to the end of
// the data, a wait, an error or the batch's size, across file boundaries), so a download costs
// one round trip per batch, not per record, and never holds more than one batch.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquire/jv_link.h"
#include "jvlink/byte_channel.h"
#include "jvlink/host_frame.h"
#include "jvlink/host_messages.h"

namespace corvane {

// Where the host is and how to reach it.
struct HostTarget {
  std::string name;  // for messages: HOST:PORT, or the host program
  std::function<std::unique_ptr<ByteChannel>(std::string& error)> connect;
  std::filesystem::path tokenFile;  // empty: no token (the child host asks for none)
};

// corvane-jvhost beside the program, started as a child.
HostTarget ChildHostTarget(const std::filesystem::path& programDir);
// A host listening at `address` (HOST:PORT) that asks for the token in `tokenFile`.
HostTarget RemoteHostTarget(const std::string& address, const std::filesystem::path& tokenFile);

// Records a Read request asks for at most.
inline constexpr std::uint32_t kReadBatchRecords = 256;
// What every operation answers once the connection to the host is lost.
inline constexpr int kHostLostCode = -502;

class HostJvLink : public JvLink {
 public:
  explicit HostJvLink(HostTarget target);
  ~HostJvLink() override;

  // Told, in the user's words and naming the host, when the host cannot be reached, refuses
  // the token, or the connection breaks; once per connection.
  std::function<void(const std::string& message)> onFailure;

  const std::string& HostName() const { return target_.name; }
  bool Connected() const { return channel_ != nullptr; }

  // JVInit connects (again, after a lost connection); the other operations use the
  // connection JVInit made and answer kHostLostCode without one.
  int JVInit(const std::string& sid) override;
  int JVSetUIProperties() override;
  std::string SavePath() const override { return savePath_; }
  int JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
             int& readCount, int& downloadCount, std::string& lastFileTimestamp) override;
  int JVStatus() override;
  int JVRead(std::string& buffer, std::size_t size, std::string& fileName) override;
  int JVSkip() override;
  int JVFiledelete(const std::string& fileName) override;
  int JVRTOpen(const std::string& dataspec, const std::string& key) override;
  int JVClose() override;
  bool FailureTold() const override { return failureTold_; }

 private:
  struct ReadItem {
    int code = 0;
    std::string fileName;
    std::string record;
  };

  bool Connect();
  void Disconnect();
  // Sends `request_` and reads its Result; false when the connection failed (the user has
  // been told). `fields` reads what follows the result's code.
  bool Call(int& code, MessageParser& fields);
  bool Send();
  bool Receive(HostMessage expected);
  // Asks the host for its save path (after connecting and after its settings dialog).
  void FetchSavePath();
  bool FetchBatch(std::size_t size);
  void DropBatch() { count_ = next_ = 0; }
  void Fail(const std::string& what);

  HostTarget target_;
  std::unique_ptr<ByteChannel> channel_;
  std::unique_ptr<FrameReader> reader_;
  std::unique_ptr<FrameWriter> writer_;
  std::string request_;
  std::string answer_;
  std::string savePath_;
  bool failureTold_ = false;  // since the last JVInit

  std::vector<ReadItem> items_;  // reused from batch to batch
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

}  // namespace corvane
