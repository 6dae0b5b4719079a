#include "app/system_reasons.h"

#include <cerrno>
#include <system_error>

#include "formats/file_system.h"

namespace kanvik {
namespace {

struct Reason {
  int errorNumber;  // 0: matched by its wording instead
  const char* english;
  const char16_t* russian;
};

// The reasons a file can fail with when it is opened, created, read or written. They are matched
// by the system's own wording for each number, which is what the error carries.
constexpr Reason kReasons[] = {
    {ENOENT, nullptr, u"Нет такого файла"},
    {ENOSPC, nullptr, u"Нет места на диске"},
    {EDQUOT, nullptr, u"Превышена квота на диске"},
    {EISDIR, nullptr, u"Это папка"},
    {ENOTDIR, nullptr, u"Часть пути — не папка"},
    {EACCES, nullptr, u"Нет доступа"},
    {EPERM, nullptr, u"Действие не разрешено"},
    {EROFS, nullptr, u"Диск только для чтения"},
    {ENAMETOOLONG, nullptr, u"Слишком длинное имя файла"},
    {ELOOP, nullptr, u"Слишком много символических ссылок"},
    {EFBIG, nullptr, u"Файл слишком велик"},
    {EIO, nullptr, u"Ошибка ввода-вывода"},
    {EBUSY, nullptr, u"Файл занят"},
    {ETXTBSY, nullptr, u"Файл занят"},
    {EEXIST, nullptr, u"Файл уже существует"},
    {EMFILE, nullptr, u"Открыто слишком много файлов"},
    {ENFILE, nullptr, u"Открыто слишком много файлов"},
    {ENOMEM, nullptr, u"Не хватает памяти"},
    {ENXIO, nullptr, u"Нет такого устройства"},
    {ENODEV, nullptr, u"Нет такого устройства"},
    {0, kNotARegularFile, u"Это не обычный файл"},
};

}  // namespace

QString RussianReason(const std::string& reason) {
  for (const Reason& known : kReasons) {
    const std::string english =
        known.errorNumber != 0 ? std::generic_category().message(known.errorNumber) : std::string(known.english);
    if (reason == english) return QString::fromUtf16(known.russian);
  }
  return QString::fromStdString(reason);
}

QString FailureDetails(const std::exception& error, const QString& fileName) {
  const auto* failure = dynamic_cast<const Error*>(&error);
  if (failure == nullptr || failure->SystemReason().empty()) return {};
  const QString reason = RussianReason(failure->SystemReason());
  return fileName.isEmpty() ? reason : fileName + u'\n' + reason;
}

}  // namespace kanvik
