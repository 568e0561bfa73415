/*
 * Guards against two copies running from one program folder with a lock file in the temporary
 * folder, named from a hash of that folder's path.
 */
#include "shell/app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>

namespace corvane {

SingleInstance::SingleInstance(const std::filesystem::path& programDir) {
  const QByteArray key = QCryptographicHash::hash(
      QString::fromStdU16String(programDir.u16string()).toUtf8(), QCryptographicHash::Sha1);
  lock_ = std::make_unique<QLockFile>(
      QDir::temp().filePath("corvane-" + QString::fromLatin1(key.toHex().left(16)) + ".lock"));
  lock_->setStaleLockTime(0);  // only a lock whose process is gone is stale
}

// A timeout of 0 makes a held lock fail at once instead of waiting.
bool SingleInstance::Acquire() { return lock_->tryLock(0); }

}  // namespace corvane
