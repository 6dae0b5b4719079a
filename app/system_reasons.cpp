#include "app/system_reasons.h"

#include <cerrno>
#include <system_error>

#include "app/window_texts.h"
#include "formats/file_system.h"

namespace kanvik {
namespace {

struct Reason {
  int errorNumber;  // 0: matched by its wording instead
  const char* english;
  const char* russian;  // the catalogue's source text
};

// The reasons a file can fail with when it is opened, created, read or written. They are matched
// by the system's own wording for each number, which is what the error carries.
constexpr Reason kReasons[] = {
    {ENOENT, nullptr, texts::kNoSuchFile},
    {ENOSPC, nullptr, texts::kNoSpace},
    {EDQUOT, nullptr, texts::kOverQuota},
    {EISDIR, nullptr, texts::kIsFolder},
    {ENOTDIR, nullptr, texts::kNotFolder},
    {EACCES, nullptr, texts::kNoAccess},
    {EPERM, nullptr, texts::kNotPermitted},
    {EROFS, nullptr, texts::kReadOnlyDisk},
    {ENAMETOOLONG, nullptr, texts::kNameTooLong},
    {ELOOP, nullptr, texts::kTooManyLinks},
    {EFBIG, nullptr, texts::kFileTooLarge},
    {EIO, nullptr, texts::kInputOutput},
    {EBUSY, nullptr, texts::kFileBusy},
    {ETXTBSY, nullptr, texts::kFileBusy},
    {EEXIST, nullptr, texts::kFileExists},
    {EMFILE, nullptr, texts::kTooManyOpen},
    {ENFILE, nullptr, texts::kTooManyOpen},
    {ENOMEM, nullptr, texts::kNoMemory},
    {ENXIO, nullptr, texts::kNoDevice},
    {ENODEV, nullptr, texts::kNoDevice},
    {0, kNotARegularFile, texts::kNotRegular},
};

}  // namespace

QString RussianReason(const std::string& reason) {
  for (const Reason& known : kReasons) {
    const std::string english =
        known.errorNumber != 0 ? std::generic_category().message(known.errorNumber) : std::string(known.english);
    if (reason == english) return Tr(known.russian);
  }
  return QString::fromStdString(reason);
}

QString FailureDetails(const std::exception& error, const QString& fileName) {
  const auto* failure = dynamic_cast<const Error*>(&error);
  if (failure == nullptr) return {};
  if (failure->SystemReason().empty()) return fileName;
  const QString reason = RussianReason(failure->SystemReason());
  return fileName.isEmpty() ? reason : fileName + u'\n' + reason;
}

}  // namespace kanvik
