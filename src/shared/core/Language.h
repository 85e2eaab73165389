#pragma once
// Interface texts by number, in the language in force.
//
// English comes from the program's own string table (resources/strings);
// another language comes from its text server, a plugin library beside the
// program (YRN_<code>.clsResources.so) exporting GetResourceString.

#include <QString>

namespace shared {

// The text of `number` in the current language, or "[X]" when it cannot be
// fetched (no entry, no text in the server, any failure).
QString GetLocalString(int number);

// The built-in English text, or "[X]".
QString builtInString(int number);

// Chooses the language from the locale id (platform::userDefaultLcid()) and
// connects its server; "US" with the built-in table otherwise.
void DetectLanguage();

// Releases the current server and connects the server of `code`; a code that
// is not two upper-case ASCII letters, or a server that cannot be loaded,
// leaves "US" with the built-in table.
void SetLanguage(const QString &code);

} // namespace shared
