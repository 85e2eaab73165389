#pragma once
// Interface texts by number, in the language in force.
//
// English comes from the program's own string table (resources/strings);
// another language comes from its text server, a plugin library in the
// program folder ("YRN_" + code + ".clsResources.so", exporting
// GetResourceString). The
// connected server is owned here and mirrored in declare().ResServer; it
// lives until the next DetectLanguage/SetLanguage.
//
// UI thread only.

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class PluginLibrary;
}

namespace shared {

// A loaded language text server.
class TextServer {
public:
    // Loads the server of `code` by absolute path from the program folder.
    // nullptr when the code is not a language code (then no file name is
    // formed and no library is touched), when there is no such library, or
    // when it does not export GetResourceString.
    static std::unique_ptr<TextServer> create(const QString &code);

    ~TextServer();
    TextServer(const TextServer &) = delete;
    TextServer &operator=(const TextServer &) = delete;

    // A copy of the server's text for `number`; std::nullopt when it has none
    // or fails. An empty text is "".
    std::optional<QString> text(int number) const;

    QString code() const { return m_code; }

private:
    TextServer(QString code, std::unique_ptr<platform::PluginLibrary> library, void *function);

    QString m_code;
    std::unique_ptr<platform::PluginLibrary> m_library;
    void *m_function; // GetResourceStringFunction, valid while m_library lives
};

// True for exactly two upper-case ASCII letters ("FR", "US").
bool isLanguageCode(const QString &code);

// The server's file name for a checked code: "YRN_FR.clsResources.so".
QString textServerFileName(const QString &code);

// The text of `number` in the current language, or "[X]" when it cannot be
// fetched (no entry, no text in the server, any failure). A server's empty
// text stays "".
QString GetLocalString(int number);

// The built-in English text, or "[X]".
QString builtInString(int number);

// How the interface writes numbers: as French does ("2,5") when Language is
// "FR", as American English does ("2.5") otherwise; never digit grouping.
// Every size and time the program formats follows the language of the texts
// around it, not the system's locale, so one window never shows "1,0 MB"
// beside "0.8 MB".
QLocale numberLocale();

// Chooses the language from the user's locale id (platform::userDefaultLcid())
// and connects its server: the ids of France, Belgium, Canada, Switzerland,
// Luxembourg and Monaco give "FR" when its server loads; anything else, or a
// missing server, gives "US" with the built-in table and no server.
void DetectLanguage();

// Releases the current server, then connects the server of `code` and sets
// Language to `code`. A code that is not two upper-case ASCII letters, or a
// server that cannot be loaded, leaves "US" with the built-in table and no
// server ("US" itself uses a YRN_US server when one exists). Nobody is told.
// Both also put Qt's own texts (standard buttons, choosers) into the
// language in force, from Qt's translations folder, when they are there.
void SetLanguage(const QString &code);

// The base name of Qt's translation file for a language code ("qtbase_fr"
// for "FR"); "" for "US", whose texts Qt has already.
QString toolkitTranslationFile(const QString &code);

} // namespace shared
