#pragma once
// The error handler convention shared by every procedure that touches files
// or devices.
//
// Each such procedure names its row in rows:: (procedure name, title text,
// box style, which retry questions it asks, what happens after a report);
// the nineteen rows are one constant table. runWithRetry() runs one failing
// operation under that row:
//   - 57, 68, 71, 75, 76 where the row asks it: text 214 + 121 "Device not
//     available or network disconnected. Retry ?", style 20, title text 213;
//   - 70 where the row asks it: text 241 + 121 "A file is locked by another
//     task. Retry ?", same style and title;
//   - Yes runs the failing operation again (and asks again if it fails
//     again), No gives up: the caller closes what it opened and leaves with
//     its failure result;
//   - anything else: the error box (ReportError with the number and the
//     row's name, title and style); the caller then follows row.after.
// The questions and the box go through an Asker, so code without widgets
// (the conversion engine) can run the convention and let its caller decide
// how to ask.

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace shared {

enum class AfterReport { Next, Leave, Abort };

struct ErrorRow {
    std::string_view procedure;
    int titleText;    // string-table number of the box title
    int style;        // mb::Stop, or mb::Information for EffacerMenuMRU
    bool deviceRetry; // asks the device question
    bool lockRetry;   // asks the locked-file question for 70
    AfterReport after;
};

// The rows, by procedure name.
namespace rows {
extern const ErrorRow Main_Load, LoadLocalStrings, GetInitCtlPosition, GetSampleRate, GetBitResolution, GetListWaveInfo,
    SaveYRNFile, LoadYRNFile, EffacerMenuMRU, IsKaraokeCompatible, EnableFunctions, GetWaveTime, ReadInputFileFormat,
    AboutBox_Load, Execute, Maximize, Resample, Preview_OutWave_Load, MakeTestFile;
}

// The row of a procedure name; nullptr when there is none.
const ErrorRow *findErrorRow(std::string_view procedure);

// True for 57, 68, 71, 75 and 76.
bool isDeviceError(int number);

// Asks the user. Implementations show a message box (BoxAsker in the widget library)
// or answer from a script or a processing window.
class Asker {
public:
    virtual ~Asker() = default;
    // Shows a message box and returns its answer code (6 Yes, 7 No, 1 OK ...).
    virtual int ask(const QString &prompt, int style, const QString &title) = 0;
};

// The Asker that shows real (or scripted) message boxes owned by the main
// window. Set by the widget layer at start-up; tests may replace it.
Asker &defaultAsker();
void setDefaultAsker(Asker *asker);

// The description of error `number` in the interface language: what
// happened, in a user's words ("The file cannot be found"). Any number
// without its own text gives the text of an unexpected error. Never fails.
QString errorDescription(int number);

// The string-table number of that description.
int errorDescriptionText(int number);

// The error numbers that have a description of their own, in rising order.
const std::vector<int> &describedErrorNumbers();

// The prompt of the error box for `number` and a procedure name.
QString errorPrompt(std::string_view procedure, int number);

// Shows the error box for error `number` raised in `procedure`: the prompt
// of errorPrompt(), `style`, and AppTitle + " - " + `title` as its title.
// Returns `number`, so a caller can carry the failure on; it writes no
// program-wide variable (LastErrorNumber is 0 after a report, and a caller
// that keeps the number keeps it where it wants it).
int ReportError(const QString &procedure, int number, const QString &title, int style, Asker &asker = defaultAsker());

// ReportError for error `number` under `row`: its procedure name, title and
// style.
int ReportError(const ErrorRow &row, int number, Asker &asker = defaultAsker());

// Shows `words` in the error box of `row` (its title and style) in place of
// the error number and its description, for a refusal that a sentence
// explains where a number would not. Returns `number`.
int ReportInWords(const ErrorRow &row, int number, const QString &words, Asker &asker = defaultAsker());

enum class RetryOutcome {
    Done,     // the operation succeeded (possibly after retries)
    GaveUp,   // the user answered No to a retry question
    Reported, // the error box was shown; the caller follows row.after
};

struct RetryResult {
    RetryOutcome outcome = RetryOutcome::Done;
    int error = 0; // the last failure's number (0 when Done)
};

// Runs `operation` (returns 0 on success or an error number) under `row`'s
// convention.
RetryResult runWithRetry(const ErrorRow &row, const std::function<int()> &operation, Asker &asker = defaultAsker());

} // namespace shared
