/*
 * Builds the text the help box shows from three tables of string literals. QT_TRANSLATE_NOOP
 * leaves a literal as it is and only marks it for Qt's extraction tool; the translation itself
 * waits until HelpText runs. HelpText hands the tables one after another to AppendLines, which
 * puts each entry through Tr and adds it with a line break to one growing string. Nothing is kept
 * between calls. TAbout depends on the division into lines: it splits the same text at the line
 * breaks and measures the pieces to choose its font.
 */
#include "app/help_text.h"

#include <cstddef>

#include "app/window_texts.h"

namespace kanvik {
namespace {

// One stored line each, as the catalogue's source texts; many end with a space, and the empty
// lines belong to the text.
constexpr const char* kUsageLines[] = {
    QT_TRANSLATE_NOOP("Kanvik", "Программа подготовки схем для вышивки крестом "),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "Как ею пользоваться:"),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "1) Нужно получить требуемую картинку в .BMP формате, "),
    QT_TRANSLATE_NOOP("Kanvik", "размером не более 500 x 500 пикселов и не более 32 цветов. "),
    QT_TRANSLATE_NOOP("Kanvik", "Делается это "),
    QT_TRANSLATE_NOOP("Kanvik", "при помощи любого редактора, например Photoshop. Сканер "),
    QT_TRANSLATE_NOOP("Kanvik", "тоже не завредит, ну и чутье художественное..."),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "2)Запускаете программму, тискаете кнопочку \"Исходная\" и "),
    QT_TRANSLATE_NOOP("Kanvik", "открываете требуемый файл. Если программе он не "),
    QT_TRANSLATE_NOOP("Kanvik", "понравится - она скажет. Потом немного подождать "),
    QT_TRANSLATE_NOOP("Kanvik", "(зависит от скорострельности машины) - и вот почти все "),
    QT_TRANSLATE_NOOP("Kanvik", "готово. Схема в нижнем окне, таблица соответствия цветов - "),
    QT_TRANSLATE_NOOP("Kanvik", "в правом верхнем."),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "3) Для улучшения наглядности можно заставить программу "),
    QT_TRANSLATE_NOOP("Kanvik", "обвести области с одинаковым цветом, для этого есть "),
    QT_TRANSLATE_NOOP("Kanvik", "одноименная кнопка. По умолчанию обводится область с "),
    QT_TRANSLATE_NOOP("Kanvik", "числом одинаковых точек не менее 20, но это число можно "),
    QT_TRANSLATE_NOOP("Kanvik", "изменить, см. стрелочки под кнопкой \"Сохранить\""),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "4) Для еще большей наглядности можно поменять местами "),
    QT_TRANSLATE_NOOP("Kanvik", "значки - для этого в правом верхнем окне их надо "),
    QT_TRANSLATE_NOOP("Kanvik", "перетаскивать с места на место "),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "5) Полученный результат записывается на диск все в том же "),
    QT_TRANSLATE_NOOP("Kanvik", ".BMP формате, для этого жмите на кнопку \"Сохранить\". "),
    QT_TRANSLATE_NOOP("Kanvik", "Схема и таблица цветов записываются в разные файлы!"),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "Почему в разные? Да просто если всю схему писать в "),
    QT_TRANSLATE_NOOP("Kanvik", "полноцветном формате, то диску придется туго. В "),
    QT_TRANSLATE_NOOP("Kanvik", "перспективе предполагается добавить номера цветов, но их "),
    QT_TRANSLATE_NOOP("Kanvik", "еще нет у меня."),
    "",
};

// Where new versions come from, and what the newest one adds.
constexpr const char* kNewsLines[] = {
    QT_TRANSLATE_NOOP("Kanvik", "Новые версии программы выкладываются на странице "),
    QT_TRANSLATE_NOOP("Kanvik", "проекта - заглядывайте туда время от времени. "),
    QT_TRANSLATE_NOOP("Kanvik", "Там же можно рассказать об ошибке или предложить, "),
    QT_TRANSLATE_NOOP("Kanvik", "что еще добавить в программу."),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "В этой версии программа открывает и фотографии "),
    QT_TRANSLATE_NOOP("Kanvik", "(PNG, JPEG, GIF, WebP), и схемы других программ "),
    QT_TRANSLATE_NOOP("Kanvik", "(OXS). В окне \"Фотография\" выбираются размер в "),
    QT_TRANSLATE_NOOP("Kanvik", "крестиках, сколько взять ниток, наименьший участок "),
    QT_TRANSLATE_NOOP("Kanvik", "одного цвета, смешивание цветов и ткань; вышивка "),
    QT_TRANSLATE_NOOP("Kanvik", "видна сразу, целиком или крупно. Поля из одной "),
    QT_TRANSLATE_NOOP("Kanvik", "ткани по краям срезаются, если не попросить их "),
    QT_TRANSLATE_NOOP("Kanvik", "оставить. Туда же попадает и картинка .BMP больше "),
    QT_TRANSLATE_NOOP("Kanvik", "500 x 500 или больше 32 цветов - программа больше "),
    QT_TRANSLATE_NOOP("Kanvik", "не закрывается, а предлагает подобрать нитки. "),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "Ткань - это цвет, ближайший к белому (или к ткани, "),
    QT_TRANSLATE_NOOP("Kanvik", "выбранной в окне \"Фотография\"); его клетки не "),
    QT_TRANSLATE_NOOP("Kanvik", "вышиваются. Если пустой значок стоит не на ткани, "),
    QT_TRANSLATE_NOOP("Kanvik", "подсказка над таблицей скажет об этом - перетащите "),
    QT_TRANSLATE_NOOP("Kanvik", "его на ткань, и схема совпадет с вышивкой. "),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "Цвета подбираются по ниткам DMC: подсказка над "),
    QT_TRANSLATE_NOOP("Kanvik", "таблицей называет нитку, сколько крестиков и мотков. "),
    QT_TRANSLATE_NOOP("Kanvik", "Правая кнопка над цветом таблицы: \"Выбрать нитку\" "),
    QT_TRANSLATE_NOOP("Kanvik", "(сначала десять ближайших, можно искать по номеру и "),
    QT_TRANSLATE_NOOP("Kanvik", "названию) и \"Ткань\" - отметить цвет как ткань или "),
    QT_TRANSLATE_NOOP("Kanvik", "снять отметку. "),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "У схемы появилось свое меню - щелкните по ней правой "),
    QT_TRANSLATE_NOOP("Kanvik", "кнопкой мыши. Там можно записать схему для печати "),
    QT_TRANSLATE_NOOP("Kanvik", "(PDF) с номерами ниток, список ниток с метрами и "),
    QT_TRANSLATE_NOOP("Kanvik", "мотками (CSV), вид готовой вышивки (PNG) и схему для "),
    QT_TRANSLATE_NOOP("Kanvik", "других программ (OXS), которую можно открыть снова. "),
    QT_TRANSLATE_NOOP("Kanvik", "Так что номера цветов теперь есть! "),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "\"Сохранить\" спрашивает, прежде чем записать поверх "),
    QT_TRANSLATE_NOOP("Kanvik", "чужого файла или открытой картинки. Клавиши: Ctrl+O - "),
    QT_TRANSLATE_NOOP("Kanvik", "\"Исходная\", Ctrl+S - \"Сохранить\", F1 - эта "),
    QT_TRANSLATE_NOOP("Kanvik", "справка, Esc - закрыть ее."),
    "",
};

// An entry here, as in the tables above, is one row of the help box, broken by hand. The widest
// row of the whole text decides how far TAbout narrows its font, so a single entry lengthened past
// the box's text width makes all the help text narrower, and rows wrap once the narrowing reaches
// its limit. A long sentence is therefore better continued in a new entry than in a longer one.
constexpr const char* kClosingLines[] = {
    QT_TRANSLATE_NOOP("Kanvik", "И в завершение..."),
    "",
    QT_TRANSLATE_NOOP("Kanvik", " "),
    QT_TRANSLATE_NOOP("Kanvik", "\"AS IS\"."),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "НИКАКИХ ГАРАНТИЙ НЕ ПРИЛАГАЕТСЯ И НЕ "),
    QT_TRANSLATE_NOOP("Kanvik", "ПРЕДУСМАТРИВАЕТСЯ."),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "ВЫ ИСПОЛЬЗУЕТЕ ЭТО ПРОГРАММНОЕ ОБЕСПЕЧЕНИЕ "),
    QT_TRANSLATE_NOOP("Kanvik", "НА СВОЙ РИСК."),
    "",
    QT_TRANSLATE_NOOP("Kanvik", "АВТОР НЕ БУДЕТ ОТВЕЧАТЬ НИ ЗА КАКИЕ ПОТЕРИ ИЛИ "),
    QT_TRANSLATE_NOOP("Kanvik", "ИСКАЖЕНИЯ ДАННЫХ, ЛЮБУЮ УПУЩЕННУЮ ВЫГОДУ В "),
    QT_TRANSLATE_NOOP("Kanvik", "ПРОЦЕССЕ ИСПОЛЬЗОВАНИЯ ИЛИ НЕПРАВИЛЬНОГО "),
    QT_TRANSLATE_NOOP("Kanvik", "ИСПОЛЬЗОВАНИЯ ЭТОГО ПРОГРАММНОГО "),
    QT_TRANSLATE_NOOP("Kanvik", "ОБЕСПЕЧЕНИЯ, А ТАКЖЕ ЗА ПОЛОМАННЫЕ ИГОЛКИ И "),
    QT_TRANSLATE_NOOP("Kanvik", "ИСКОЛОТЫЕ ПАЛЬЦЫ."),
    "",
    "",
};

// Takes the table by reference to an array so that the compiler deduces its length: kClosingLines
// gives N = 19. A plain pointer parameter would lose the length, and the loop below could not tell
// where the table ends. Lines can be added to a table or removed from it with no count to keep in
// step.
template <std::size_t N>
void AppendLines(QString& text, const char* const (&lines)[N]) {
  for (const char* line : lines) {
    // The source text is the key a Qt catalogue finds its translation by, so even a changed
    // trailing space in a table entry parts it from a translation made for the old wording. A
    // sentence spread over several entries is looked up piece by piece.
    text += Tr(line);
    // The break follows every line instead of standing between lines, so the next table can be
    // appended without a join. Lines "a" and "b" give "a\nb\n", which splits at the breaks into
    // "a", "b" and an empty last piece; that piece has no width and does not affect the font
    // TAbout measures.
    text += u'\n';
  }
}

}  // namespace

// Makes a new string on every call. TAbout calls it twice, once to fill the box and once to
// measure the lines, and the measured width fits the shown text only while both calls give the
// same lines.
QString HelpText() {
  QString text;
  // The order of these calls is the reading order. No separator is added between the parts: the
  // first two tables each end with an empty entry, which sets off the part that follows.
  AppendLines(text, kUsageLines);
  AppendLines(text, kNewsLines);
  AppendLines(text, kClosingLines);
  return text;
}

}  // namespace kanvik
