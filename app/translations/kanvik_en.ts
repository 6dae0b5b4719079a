<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>Kanvik</name>
    <message>
        <location filename="../help_text.cpp" line="13"/>
        <source>Программа подготовки схем для вышивки крестом </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="15"/>
        <source>Как ею пользоваться:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="17"/>
        <source>1) Нужно получить требуемую картинку в .BMP формате, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="18"/>
        <source>размером не более 500 x 500 пикселов и не более 32 цветов. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="19"/>
        <source>Делается это </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="20"/>
        <source>при помощи любого редактора, например Photoshop. Сканер </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="21"/>
        <source>тоже не завредит, ну и чутье художественное...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="23"/>
        <source>2)Запускаете программму, тискаете кнопочку &quot;Исходная&quot; и </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="24"/>
        <source>открываете требуемый файл. Если программе он не </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="25"/>
        <source>понравится - она скажет. Потом немного подождать </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="26"/>
        <source>(зависит от скорострельности машины) - и вот почти все </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="27"/>
        <source>готово. Схема в нижнем окне, таблица соответствия цветов - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="28"/>
        <source>в правом верхнем.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="30"/>
        <source>3) Для улучшения наглядности можно заставить программу </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="31"/>
        <source>обвести области с одинаковым цветом, для этого есть </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="32"/>
        <source>одноименная кнопка. По умолчанию обводится область с </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="33"/>
        <source>числом одинаковых точек не менее 20, но это число можно </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="34"/>
        <source>изменить, см. стрелочки под кнопкой &quot;Сохранить&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="36"/>
        <source>4) Для еще большей наглядности можно поменять местами </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="37"/>
        <source>значки - для этого в правом верхнем окне их надо </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="38"/>
        <source>перетаскивать с места на место </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="40"/>
        <source>5) Полученный результат записывается на диск все в том же </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="41"/>
        <source>.BMP формате, для этого жмите на кнопку &quot;Сохранить&quot;. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="42"/>
        <source>Схема и таблица цветов записываются в разные файлы!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="44"/>
        <source>Почему в разные? Да просто если всю схему писать в </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="45"/>
        <source>полноцветном формате, то диску придется туго. В </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="46"/>
        <source>перспективе предполагается добавить номера цветов, но их </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="47"/>
        <source>еще нет у меня.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="53"/>
        <source>Новые версии программы выкладываются на странице </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="54"/>
        <source>проекта - заглядывайте туда время от времени. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="55"/>
        <source>Там же можно рассказать об ошибке или предложить, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="56"/>
        <source>что еще добавить в программу.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="58"/>
        <source>В этой версии программа открывает и фотографии </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="59"/>
        <source>(PNG, JPEG, GIF, WebP), и схемы других программ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="60"/>
        <source>(OXS). В окне &quot;Фотография&quot; выбираются размер в </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="61"/>
        <source>крестиках, сколько взять ниток, наименьший участок </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="62"/>
        <source>одного цвета, смешивание цветов и ткань; вышивка </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="63"/>
        <source>видна сразу, целиком или крупно. Поля из одной </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="64"/>
        <source>ткани по краям срезаются, если не попросить их </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="65"/>
        <source>оставить. Туда же попадает и картинка .BMP больше </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="66"/>
        <source>500 x 500 или больше 32 цветов - программа больше </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="67"/>
        <source>не закрывается, а предлагает подобрать нитки. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="69"/>
        <source>Ткань - это цвет, ближайший к белому (или к ткани, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="70"/>
        <source>выбранной в окне &quot;Фотография&quot;); его клетки не </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="71"/>
        <source>вышиваются. Если пустой значок стоит не на ткани, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="72"/>
        <source>подсказка над таблицей скажет об этом - перетащите </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="73"/>
        <source>его на ткань, и схема совпадет с вышивкой. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="84"/>
        <source>(PDF) с номерами ниток, список ниток с метрами и </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="85"/>
        <source>мотками (CSV), вид готовой вышивки (PNG) и схему для </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="86"/>
        <source>других программ (OXS), которую можно открыть снова. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="87"/>
        <source>Так что номера цветов теперь есть! </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="75"/>
        <source>Цвета подбираются по ниткам DMC: подсказка над </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="76"/>
        <source>таблицей называет нитку, сколько крестиков и мотков. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="77"/>
        <source>Правая кнопка над цветом таблицы: &quot;Выбрать нитку&quot; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="78"/>
        <source>(сначала десять ближайших, можно искать по номеру и </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="79"/>
        <source>названию) и &quot;Ткань&quot; - отметить цвет как ткань или </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="80"/>
        <source>снять отметку. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="82"/>
        <source>У схемы появилось свое меню - щелкните по ней правой </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="83"/>
        <source>кнопкой мыши. Там можно записать схему для печати </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="89"/>
        <source>&quot;Сохранить&quot; спрашивает, прежде чем записать поверх </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="90"/>
        <source>чужого файла или открытой картинки. Клавиши: Ctrl+O - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="91"/>
        <source>&quot;Исходная&quot;, Ctrl+S - &quot;Сохранить&quot;, F1 - эта </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="92"/>
        <source>справка, Esc - закрыть ее.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="97"/>
        <source>И в завершение...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="99"/>
        <source> </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="100"/>
        <source>&quot;AS IS&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="102"/>
        <source>НИКАКИХ ГАРАНТИЙ НЕ ПРИЛАГАЕТСЯ И НЕ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="103"/>
        <source>ПРЕДУСМАТРИВАЕТСЯ.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="105"/>
        <source>ВЫ ИСПОЛЬЗУЕТЕ ЭТО ПРОГРАММНОЕ ОБЕСПЕЧЕНИЕ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="106"/>
        <source>НА СВОЙ РИСК.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="108"/>
        <source>АВТОР НЕ БУДЕТ ОТВЕЧАТЬ НИ ЗА КАКИЕ ПОТЕРИ ИЛИ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="109"/>
        <source>ИСКАЖЕНИЯ ДАННЫХ, ЛЮБУЮ УПУЩЕННУЮ ВЫГОДУ В </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="110"/>
        <source>ПРОЦЕССЕ ИСПОЛЬЗОВАНИЯ ИЛИ НЕПРАВИЛЬНОГО </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="111"/>
        <source>ИСПОЛЬЗОВАНИЯ ЭТОГО ПРОГРАММНОГО </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="112"/>
        <source>ОБЕСПЕЧЕНИЯ, А ТАКЖЕ ЗА ПОЛОМАННЫЕ ИГОЛКИ И </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../help_text.cpp" line="113"/>
        <source>ИСКОЛОТЫЕ ПАЛЬЦЫ.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="16"/>
        <source>        Канвик</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="17"/>
        <source>Исходная картинка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="18"/>
        <source>Схема</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="19"/>
        <source>Таблица цветов/значков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="20"/>
        <source>Выбрать нитку…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="21"/>
        <source>Расставить символы для чтения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="22"/>
        <source>Сколько обводить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="23"/>
        <source>S=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="24"/>
        <source>Исходная</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="25"/>
        <source>Прочесть исходную картинку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="26"/>
        <source>Обвести</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="27"/>
        <source>Очертить группу одинаковых точек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="28"/>
        <source>Сохранить </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="29"/>
        <source>Записать на диск схему и таблицу цветов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="30"/>
        <source>Изменить количество обводимых</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="31"/>
        <source>?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="32"/>
        <source>Сохранить схему</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="33"/>
        <source>Сохранить цвета</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="34"/>
        <source>Файл %1 уже содержит схему. Заменить?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="35"/>
        <source>Файл %1 уже существует. Заменить?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="38"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="39"/>
        <source>Да</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="40"/>
        <source>Нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="41"/>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="44"/>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="47"/>
        <source>Фотография</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="48"/>
        <source>Картинка %1 × %2 точек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="49"/>
        <source>Картинка %1 × %2 точек, без полей %3 × %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="50"/>
        <source>Оставить поля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="51"/>
        <source>Не обрезать по краям ряды и столбцы одного цвета с тканью</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="52"/>
        <source>Название:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="53"/>
        <source>Название схемы: на обложке и над каждым листом схемы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="54"/>
        <source>Автор:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="55"/>
        <source>Кто составил схему</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="56"/>
        <source>Права:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="57"/>
        <source>Строка об авторских правах, например © 2027 Анна Петрова</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="58"/>
        <source>Ширина, крестиков:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="59"/>
        <source>Сколько крестиков в ряду</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="60"/>
        <source>Высота, крестиков:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="61"/>
        <source>Сколько рядов крестиков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="62"/>
        <source>Цветов ниток:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="63"/>
        <source>Сколько цветов ниток взять</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="64"/>
        <source>Наименьший участок, крестиков:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="65"/>
        <source>Перекрасить в соседний цвет участки меньше стольких крестиков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="66"/>
        <source>любой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="67"/>
        <source>Смешивать цвета</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="68"/>
        <source>Передать плавные переходы крестиками соседних цветов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="69"/>
        <source>Так будет выглядеть вышивка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="70"/>
        <source>Масштаб:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="71"/>
        <source>Ткань:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="72"/>
        <source>На какой ткани вышивать: клетки её цвета остаются без крестиков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="73"/>
        <source>белая</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="74"/>
        <source>кремовая</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="75"/>
        <source>чёрная</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="76"/>
        <source>своя…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="77"/>
        <source>нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="78"/>
        <source>Цвет ткани</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="79"/>
        <source>Только мои нитки…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="80"/>
        <source>Брать только нитки из своего списка: номера или названия, по одной или через запятую в строке (310, DMC 310 Black, Blanc, Ecru), или список ниток, сохранённый программой (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="81"/>
        <source>Мои нитки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="82"/>
        <source>Списки ниток (*.txt);;Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="83"/>
        <source>Только мои нитки (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="84"/>
        <source>Таких ниток нет: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="85"/>
        <source>В списке нет ни одной нитки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="86"/>
        <source>Показать вышивку целиком или крупнее, по крестикам</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="87"/>
        <source>вся вышивка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="88"/>
        <source>%1 %2 на крестик</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="89"/>
        <source>точки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="90"/>
        <source>точек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="92"/>
        <source>Сколько ниток понадобится; клетки цвета ткани не вышиваются</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="93"/>
        <source>Ниток: %1 и ткань</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="94"/>
        <source>Ниток: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="95"/>
        <source>Насколько в среднем цвета ниток отличаются от цветов картинки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="96"/>
        <source>Средняя ошибка цвета (CIEDE2000): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="97"/>
        <source>Доля крестиков без соседа того же цвета</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="98"/>
        <source>Одиночных крестиков: %1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="101"/>
        <source>Сохранить для печати (PDF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="102"/>
        <source>Сохранить список ниток (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="103"/>
        <source>-нитки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="104"/>
        <source>Сохранить вид вышивки (PNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="105"/>
        <source>-вышивка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="106"/>
        <source>Схемы OXS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="107"/>
        <source>Сохранить для других программ (OXS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="108"/>
        <source>Из схемы OXS не перенесено:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="109"/>
        <source>Сохранить просмотр (PNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="110"/>
        <source>-просмотр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="113"/>
        <source>Ткань (не вышивается)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="114"/>
        <source>Ткань</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="117"/>
        <source>Этот цвет вышивается, хотя в схеме его клетки пустые</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="118"/>
        <source>Перетащите пустой значок на ткань, и схема совпадёт с вышивкой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="120"/>
        <source>%1 %2 %3: крестиков %4, мотков %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="123"/>
        <source>Выбрать нитку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="124"/>
        <source>Номер или название</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="126"/>
        <source>Нет такого файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="127"/>
        <source>Нет места на диске</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="128"/>
        <source>Превышена квота на диске</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="129"/>
        <source>Это папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="130"/>
        <source>Часть пути — не папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="131"/>
        <source>Нет доступа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="132"/>
        <source>Действие не разрешено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="133"/>
        <source>Диск только для чтения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="134"/>
        <source>Слишком длинное имя файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="135"/>
        <source>Слишком много символических ссылок</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="136"/>
        <source>Файл слишком велик</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="137"/>
        <source>Ошибка ввода-вывода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="138"/>
        <source>Файл занят</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="139"/>
        <source>Файл уже существует</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="140"/>
        <source>Открыто слишком много файлов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="141"/>
        <source>Не хватает памяти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="142"/>
        <source>Нет такого устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="143"/>
        <source>Это не обычный файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="147"/>
        <source>Ваша картинка более 32-х цветов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="148"/>
        <source>Картинка больше 500 x 500 пикселов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window_texts.h" line="150"/>
        <source>Картинка больше 16384 пикселов по стороне или 64 мегапикселов</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
