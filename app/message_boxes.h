#pragma once

#include <QString>

class QWidget;

namespace kanvik {

/// The application title: the program file's name without folder and without everything from
/// its first "." on, first character as it is and the rest in lower case ("kanvik" for kanvik).
QString ApplicationTitle(const QString& programFile);
/// The title of the running program.
QString ApplicationTitle();

/// An error's text as the error box shows it: a full stop is added when the last character
/// sorts after "." (letters, digits, "?"), so "Stream read error" ends in one and
/// "Unknown picture file extension (.)" keeps its parenthesis last.
QString WithFullStop(const QString& message);

/// The error box for a failure inside a handler: text with its full stop, the application
/// title, the stop icon and "OK"; application-modal. Details, when there are any, show under
/// the text as the box's informative text.
void ShowErrorBox(QWidget* parent, const QString& message, const QString& details = {});

/// A question with "Да" and "Нет", captioned with the application title; "Нет" answers Enter
/// and Escape. True for "Да".
bool AskYesNo(QWidget* parent, const QString& question);

/// The program's own message: no icon, one "OK" that answers Enter and Escape, centred on the
/// screen, captioned with the application title; application-modal.
void ShowProgramMessage(const QString& message);

}  // namespace kanvik
