/*
 * Holds the window's texts as Russian literals and looks them up in Qt's catalogue through Tr.
 * QT_TRANSLATE_NOOP leaves its literal unchanged and only marks it for Qt's lupdate tool, so
 * nothing is translated until Tr is called with the constant. The literal is the lookup key under
 * the context "Kanvik", which has to equal kContext; a changed letter or space makes a new key
 * that an existing translation no longer matches. Placeholders such as %1 are left for the caller
 * to fill with QString::arg after Tr, so a translation keeps their numbers but may reorder them.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the window shows, in one place. The Russian texts are the source texts of Qt's
// translation catalogue (app/translations/), so that a translation can be added without
// touching the code; as long as none is loaded they are shown exactly as written here.
namespace kanvik {
namespace texts {

/// The catalogue's context for all of them.
inline constexpr char kContext[] = "Kanvik";

// The main window.
inline constexpr const char* kWindowTitle = QT_TRANSLATE_NOOP("Kanvik", "        Канвик");
inline constexpr const char* kSourceHint = QT_TRANSLATE_NOOP("Kanvik", "Исходная картинка");
inline constexpr const char* kSchemeHint = QT_TRANSLATE_NOOP("Kanvik", "Схема");
inline constexpr const char* kTableHint = QT_TRANSLATE_NOOP("Kanvik", "Таблица цветов/значков");
// The ellipsis makes this a different key from kThreadTitle, so each needs its own translation.
inline constexpr const char* kChooseThreadItem = QT_TRANSLATE_NOOP("Kanvik", "Выбрать нитку…");
inline constexpr const char* kReadableSymbolsItem = QT_TRANSLATE_NOOP("Kanvik", "Расставить символы для чтения");
inline constexpr const char* kThresholdHint = QT_TRANSLATE_NOOP("Kanvik", "Сколько обводить");
inline constexpr const char* kThresholdLabel = QT_TRANSLATE_NOOP("Kanvik", "S=");
inline constexpr const char* kOpenCaption = QT_TRANSLATE_NOOP("Kanvik", "Исходная");
inline constexpr const char* kOpenHint = QT_TRANSLATE_NOOP("Kanvik", "Прочесть исходную картинку");
inline constexpr const char* kOutlineCaption = QT_TRANSLATE_NOOP("Kanvik", "Обвести");
inline constexpr const char* kOutlineHint = QT_TRANSLATE_NOOP("Kanvik", "Очертить группу одинаковых точек");
// The trailing space belongs to the key; a catalogue entry without it would not be found.
inline constexpr const char* kSaveCaption = QT_TRANSLATE_NOOP("Kanvik", "Сохранить ");
inline constexpr const char* kSaveHint = QT_TRANSLATE_NOOP("Kanvik", "Записать на диск схему и таблицу цветов");
inline constexpr const char* kArrowsHint = QT_TRANSLATE_NOOP("Kanvik", "Изменить количество обводимых");
inline constexpr const char* kHelpCaption = QT_TRANSLATE_NOOP("Kanvik", "?");
inline constexpr const char* kSaveSchemeTitle = QT_TRANSLATE_NOOP("Kanvik", "Сохранить схему");
inline constexpr const char* kSaveTableTitle = QT_TRANSLATE_NOOP("Kanvik", "Сохранить цвета");
// Worded for a table about to replace a file that already holds a scheme; kReplaceQuestion is the
// plain case of an existing file. In both, %1 stands for the file.
inline constexpr const char* kTableOverSchemeQuestion = QT_TRANSLATE_NOOP("Kanvik", "Файл %1 уже содержит схему. Заменить?");
inline constexpr const char* kReplaceQuestion = QT_TRANSLATE_NOOP("Kanvik", "Файл %1 уже существует. Заменить?");

// Message boxes and dialog buttons.
inline constexpr const char* kOk = QT_TRANSLATE_NOOP("Kanvik", "OK");
inline constexpr const char* kYes = QT_TRANSLATE_NOOP("Kanvik", "Да");
inline constexpr const char* kNo = QT_TRANSLATE_NOOP("Kanvik", "Нет");
// ThreadDialog sets this and kOk on its buttons itself, so their captions come from this catalogue
// and not from Qt's own.
inline constexpr const char* kCancel = QT_TRANSLATE_NOOP("Kanvik", "Отмена");

// The help window.
inline constexpr const char* kAboutTitle = QT_TRANSLATE_NOOP("Kanvik", "О программе");

// The photo dialog.
inline constexpr const char* kPhotoTitle = QT_TRANSLATE_NOOP("Kanvik", "Фотография");
inline constexpr const char* kPictureSize = QT_TRANSLATE_NOOP("Kanvik", "Картинка %1 × %2 точек");
// The full size comes first, then the size without margins: 300, 200, 280 and 190 read as
// "Картинка 300 × 200 точек, без полей 280 × 190".
inline constexpr const char* kPictureWithoutMargins = QT_TRANSLATE_NOOP("Kanvik", "Картинка %1 × %2 точек, без полей %3 × %4");
inline constexpr const char* kMarginsCaption = QT_TRANSLATE_NOOP("Kanvik", "Оставить поля");
inline constexpr const char* kMarginsHint = QT_TRANSLATE_NOOP("Kanvik", "Не обрезать по краям ряды и столбцы одного цвета с тканью");
inline constexpr const char* kPatternTitleLabel = QT_TRANSLATE_NOOP("Kanvik", "Название:");
inline constexpr const char* kPatternTitleHint = QT_TRANSLATE_NOOP("Kanvik", "Название схемы: на обложке и над каждым листом схемы");
inline constexpr const char* kAuthorLabel = QT_TRANSLATE_NOOP("Kanvik", "Автор:");
inline constexpr const char* kAuthorHint = QT_TRANSLATE_NOOP("Kanvik", "Кто составил схему");
inline constexpr const char* kCopyrightLabel = QT_TRANSLATE_NOOP("Kanvik", "Права:");
inline constexpr const char* kCopyrightHint = QT_TRANSLATE_NOOP("Kanvik", "Строка об авторских правах, например © 2027 Анна Петрова");
inline constexpr const char* kWidthLabel = QT_TRANSLATE_NOOP("Kanvik", "Ширина, крестиков:");
inline constexpr const char* kWidthHint = QT_TRANSLATE_NOOP("Kanvik", "Сколько крестиков в ряду");
inline constexpr const char* kHeightLabel = QT_TRANSLATE_NOOP("Kanvik", "Высота, крестиков:");
inline constexpr const char* kHeightHint = QT_TRANSLATE_NOOP("Kanvik", "Сколько рядов крестиков");
inline constexpr const char* kColoursLabel = QT_TRANSLATE_NOOP("Kanvik", "Цветов ниток:");
inline constexpr const char* kColoursHint = QT_TRANSLATE_NOOP("Kanvik", "Сколько цветов ниток взять");
inline constexpr const char* kAreaLabel = QT_TRANSLATE_NOOP("Kanvik", "Наименьший участок, крестиков:");
// The wording is strict: with 5 entered, it promises a neighbour's colour to an area of 4 stitches
// but not to one of 5.
inline constexpr const char* kAreaHint = QT_TRANSLATE_NOOP("Kanvik", "Перекрасить в соседний цвет участки меньше стольких крестиков");
inline constexpr const char* kAnyArea = QT_TRANSLATE_NOOP("Kanvik", "любой");
inline constexpr const char* kDitherCaption = QT_TRANSLATE_NOOP("Kanvik", "Смешивать цвета");
inline constexpr const char* kDitherHint = QT_TRANSLATE_NOOP("Kanvik", "Передать плавные переходы крестиками соседних цветов");
inline constexpr const char* kPreviewHint = QT_TRANSLATE_NOOP("Kanvik", "Так будет выглядеть вышивка");
inline constexpr const char* kZoomLabel = QT_TRANSLATE_NOOP("Kanvik", "Масштаб:");
inline constexpr const char* kClothLabel = QT_TRANSLATE_NOOP("Kanvik", "Ткань:");
inline constexpr const char* kClothHint = QT_TRANSLATE_NOOP("Kanvik", "На какой ткани вышивать: клетки её цвета остаются без крестиков");
inline constexpr const char* kClothWhite = QT_TRANSLATE_NOOP("Kanvik", "белая");
inline constexpr const char* kClothCream = QT_TRANSLATE_NOOP("Kanvik", "кремовая");
inline constexpr const char* kClothBlack = QT_TRANSLATE_NOOP("Kanvik", "чёрная");
inline constexpr const char* kClothOwn = QT_TRANSLATE_NOOP("Kanvik", "своя…");
inline constexpr const char* kClothNone = QT_TRANSLATE_NOOP("Kanvik", "нет");
inline constexpr const char* kClothColourTitle = QT_TRANSLATE_NOOP("Kanvik", "Цвет ткани");
inline constexpr const char* kStashCaption = QT_TRANSLATE_NOOP("Kanvik", "Только мои нитки…");
// The numbers and names in brackets are samples of input, so a translation keeps them as they are.
inline constexpr const char* kStashHint = QT_TRANSLATE_NOOP("Kanvik", "Брать только нитки из своего списка: номера или названия, по одной или через запятую в строке (310, DMC 310 Black, Blanc, Ecru), или список ниток, сохранённый программой (CSV)");
inline constexpr const char* kStashTitle = QT_TRANSLATE_NOOP("Kanvik", "Мои нитки");
// Follows the filter syntax of Qt's file dialogs: two semicolons part the filters and the brackets
// hold the patterns, so a translation changes only the words.
inline constexpr const char* kStashFilter = QT_TRANSLATE_NOOP("Kanvik", "Списки ниток (*.txt);;Все файлы (*)");
// ThreadDialog fills %1 with the size of its stash selection: 25 threads read as "Только мои нитки
// (25)".
inline constexpr const char* kStashCount = QT_TRANSLATE_NOOP("Kanvik", "Только мои нитки (%1)");
inline constexpr const char* kUnknownThreads = QT_TRANSLATE_NOOP("Kanvik", "Таких ниток нет: %1");
inline constexpr const char* kNoThreads = QT_TRANSLATE_NOOP("Kanvik", "В списке нет ни одной нитки");
inline constexpr const char* kZoomHint = QT_TRANSLATE_NOOP("Kanvik", "Показать вышивку целиком или крупнее, по крестикам");
inline constexpr const char* kZoomWhole = QT_TRANSLATE_NOOP("Kanvik", "вся вышивка");
// %1 is the number and %2 the word for pixels, kept apart because Russian changes its form: 4 goes
// with kPixelsFew, "4 точки на крестик", and 8 with kPixelsMany, "8 точек на крестик".
inline constexpr const char* kZoomPixels = QT_TRANSLATE_NOOP("Kanvik", "%1 %2 на крестик");
inline constexpr const char* kPixelsFew = QT_TRANSLATE_NOOP("Kanvik", "точки");
inline constexpr const char* kPixelsMany = QT_TRANSLATE_NOOP("Kanvik", "точек");
inline constexpr const char* kCountHint =
    QT_TRANSLATE_NOOP("Kanvik", "Сколько ниток понадобится; клетки цвета ткани не вышиваются");
// The cloth is named beside the number, not counted in it: 12 threads and a cloth read as "Ниток:
// 12 и ткань". kThreadsText is the form without a cloth.
inline constexpr const char* kThreadsAndClothText = QT_TRANSLATE_NOOP("Kanvik", "Ниток: %1 и ткань");
inline constexpr const char* kThreadsText = QT_TRANSLATE_NOOP("Kanvik", "Ниток: %1");
inline constexpr const char* kErrorHint = QT_TRANSLATE_NOOP("Kanvik", "Насколько в среднем цвета ниток отличаются от цветов картинки");
inline constexpr const char* kErrorText = QT_TRANSLATE_NOOP("Kanvik", "Средняя ошибка цвета (CIEDE2000): %1");
inline constexpr const char* kConfettiHint = QT_TRANSLATE_NOOP("Kanvik", "Доля крестиков без соседа того же цвета");
// QString::arg replaces %1 and leaves the lone percent sign at the end as text, so "3,5" gives
// "Одиночных крестиков: 3,5 %".
inline constexpr const char* kConfettiText = QT_TRANSLATE_NOOP("Kanvik", "Одиночных крестиков: %1 %");

// The scheme's context menu: item and dialog captions, and the endings of proposed names.
inline constexpr const char* kPdfTitle = QT_TRANSLATE_NOOP("Kanvik", "Сохранить для печати (PDF)");
inline constexpr const char* kCsvTitle = QT_TRANSLATE_NOOP("Kanvik", "Сохранить список ниток (CSV)");
// Begins with a hyphen because it is joined to a name: "роза" becomes "роза-нитки".
inline constexpr const char* kCsvEnding = QT_TRANSLATE_NOOP("Kanvik", "-нитки");
inline constexpr const char* kPngTitle = QT_TRANSLATE_NOOP("Kanvik", "Сохранить вид вышивки (PNG)");
inline constexpr const char* kPngEnding = QT_TRANSLATE_NOOP("Kanvik", "-вышивка");
inline constexpr const char* kOxsFilterName = QT_TRANSLATE_NOOP("Kanvik", "Схемы OXS");
inline constexpr const char* kOxsTitle = QT_TRANSLATE_NOOP("Kanvik", "Сохранить для других программ (OXS)");
inline constexpr const char* kOxsDropped = QT_TRANSLATE_NOOP("Kanvik", "Из схемы OXS не перенесено:");
inline constexpr const char* kPreviewTitle = QT_TRANSLATE_NOOP("Kanvik", "Сохранить просмотр (PNG)");
inline constexpr const char* kPreviewEnding = QT_TRANSLATE_NOOP("Kanvik", "-просмотр");

// The table's hint: a second line naming the entry's thread.
inline constexpr const char* kClothLine = QT_TRANSLATE_NOOP("Kanvik", "Ткань (не вышивается)");
inline constexpr const char* kClothItem = QT_TRANSLATE_NOOP("Kanvik", "Ткань");
// Over an entry that the scheme shows blank but that is stitched.
inline constexpr const char* kBlankStitchedLine =
    QT_TRANSLATE_NOOP("Kanvik", "Этот цвет вышивается, хотя в схеме его клетки пустые");
// ThreadLine adds this only below kBlankStitchedLine and only when the pattern has a cloth entry,
// since without one there is no cloth to drag the blank symbol onto.
inline constexpr const char* kBlankToClothLine = QT_TRANSLATE_NOOP(
    "Kanvik", "Перетащите пустой значок на ткань, и схема совпадёт с вышивкой");
// ThreadLine fills in brand, number, name, stitches and skeins: DMC, 310, Black, 1200 and 2 give
// "DMC 310 Black: крестиков 1200, мотков 2". All five go into one arg call, so a "%1" inside a
// name would not be taken for a placeholder.
inline constexpr const char* kThreadLine = QT_TRANSLATE_NOOP("Kanvik", "%1 %2 %3: крестиков %4, мотков %5");

// The thread dialog.
inline constexpr const char* kThreadTitle = QT_TRANSLATE_NOOP("Kanvik", "Выбрать нитку");
// The search field's placeholder; ShowMatching looks through the whole text of a row, so the brand
// matches too.
inline constexpr const char* kThreadFilter = QT_TRANSLATE_NOOP("Kanvik", "Номер или название");
// The system's reasons for a failed file, under the error box's message.
inline constexpr const char* kNoSuchFile = QT_TRANSLATE_NOOP("Kanvik", "Нет такого файла");
// RussianReason reaches these texts through kReasons, which ties each to an error number, here
// ENOSPC. A text added here is not shown as a reason until that table has a row for it.
inline constexpr const char* kNoSpace = QT_TRANSLATE_NOOP("Kanvik", "Нет места на диске");
inline constexpr const char* kOverQuota = QT_TRANSLATE_NOOP("Kanvik", "Превышена квота на диске");
inline constexpr const char* kIsFolder = QT_TRANSLATE_NOOP("Kanvik", "Это папка");
inline constexpr const char* kNotFolder = QT_TRANSLATE_NOOP("Kanvik", "Часть пути — не папка");
inline constexpr const char* kNoAccess = QT_TRANSLATE_NOOP("Kanvik", "Нет доступа");
inline constexpr const char* kNotPermitted = QT_TRANSLATE_NOOP("Kanvik", "Действие не разрешено");
inline constexpr const char* kReadOnlyDisk = QT_TRANSLATE_NOOP("Kanvik", "Диск только для чтения");
inline constexpr const char* kNameTooLong = QT_TRANSLATE_NOOP("Kanvik", "Слишком длинное имя файла");
inline constexpr const char* kTooManyLinks = QT_TRANSLATE_NOOP("Kanvik", "Слишком много символических ссылок");
inline constexpr const char* kFileTooLarge = QT_TRANSLATE_NOOP("Kanvik", "Файл слишком велик");
inline constexpr const char* kInputOutput = QT_TRANSLATE_NOOP("Kanvik", "Ошибка ввода-вывода");
// Serves both EBUSY and ETXTBSY, so the wording names no cause.
inline constexpr const char* kFileBusy = QT_TRANSLATE_NOOP("Kanvik", "Файл занят");
inline constexpr const char* kFileExists = QT_TRANSLATE_NOOP("Kanvik", "Файл уже существует");
// Serves both EMFILE, the limit of one process, and ENFILE, the limit of the whole system.
inline constexpr const char* kTooManyOpen = QT_TRANSLATE_NOOP("Kanvik", "Открыто слишком много файлов");
inline constexpr const char* kNoMemory = QT_TRANSLATE_NOOP("Kanvik", "Не хватает памяти");
// Serves both ENXIO and ENODEV.
inline constexpr const char* kNoDevice = QT_TRANSLATE_NOOP("Kanvik", "Нет такого устройства");
// Has no error number: kReasons matches it by the wording of kNotARegularFile.
inline constexpr const char* kNotRegular = QT_TRANSLATE_NOOP("Kanvik", "Это не обычный файл");

// The messages of the libraries below the window that it shows as they are (the command-line
// tool prints the same); the window passes every message through the catalogue.
inline constexpr const char* kTooManyColours = QT_TRANSLATE_NOOP("Kanvik", "Ваша картинка более 32-х цветов");
// The limit is written into the text without a placeholder, so the text has to change together
// with the limit. By its wording a side of 500 is still accepted and 501 is not.
inline constexpr const char* kPictureTooLarge = QT_TRANSLATE_NOOP("Kanvik", "Картинка больше 500 x 500 пикселов");
inline constexpr const char* kPhotoTooLarge =
    QT_TRANSLATE_NOOP("Kanvik", "Картинка больше 16384 пикселов по стороне или 64 мегапикселов");

}  // namespace texts

/// A text of the window as the catalogue gives it: the source text while no translation is loaded.
inline QString Tr(const char* source) { return QCoreApplication::translate(texts::kContext, source); }

}  // namespace kanvik
