/*
 * Turns a failed file or device operation into a retry question or an error box, according to the
 * constant row of the procedure that failed. runWithRetry calls the operation, asks about retrying
 * where the row allows it, and otherwise hands the row to ReportError, which builds its prompt
 * with errorPrompt and the description table. Texts are fetched through GetLocalString at each
 * call, so they follow the current language. Callers that leave out the asker argument share the
 * installed Asker.
 */
#include "shared/core/ErrorConvention.h"

#include "platform/core/BoxCodes.h"
#include "platform/core/ErrorCode.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <algorithm>
#include <array>

namespace shared {

namespace rows {
using A = AfterReport;
namespace mb = platform::mb;
// The two flags are deviceRetry and then lockRetry; with both false a failure goes straight to the
// error box. These const objects are visible to other source files only because the header
// declares them extern first.
const ErrorRow Main_Load{"Main_Load", txt::ModuleLoadError, mb::Stop, false, false, A::Next};
const ErrorRow LoadLocalStrings{"LoadLocalStrings", txt::ModuleLoadError, mb::Stop, false, false, A::Next};
const ErrorRow GetInitCtlPosition{"GetInitCtlPosition", txt::ModuleLoadError, mb::Stop, false, false, A::Next};
const ErrorRow GetSampleRate{"GetSampleRate", txt::KaraokeCheckError, mb::Stop, true, true, A::Next};
const ErrorRow GetBitResolution{"GetBitResolution", txt::KaraokeCheckError, mb::Stop, true, true, A::Next};
const ErrorRow GetListWaveInfo{"GetListWaveInfo", txt::HeaderReadError, mb::Stop, true, true, A::Next};
const ErrorRow SaveYRNFile{"SaveYRNFile", txt::PlaylistWriteError, mb::Stop, false, false, A::Leave};
const ErrorRow LoadYRNFile{"LoadYRNFile", txt::PlaylistLoadError, mb::Stop, false, false, A::Leave};
const ErrorRow EffacerMenuMRU{"EffacerMenuMRU", txt::RecentMenuError, mb::Information, false, false, A::Next};
const ErrorRow IsKaraokeCompatible{"IsKaraokeCompatible", txt::KaraokeCheckError, mb::Stop, true, true, A::Next};
const ErrorRow EnableFunctions{"EnableFunctions", txt::ModuleLoadError, mb::Stop, false, false, A::Next};
// Here the device question is allowed but not the lock question, so PermissionDenied is reported
// at once while DeviceUnavailable can be retried.
const ErrorRow GetWaveTime{"GetWaveTime", txt::TrackTimeError, mb::Stop, true, false, A::Next};
const ErrorRow ReadInputFileFormat{"ReadInputFileFormat", txt::FormatReadError, mb::Stop, true, true, A::Next};
const ErrorRow AboutBox_Load{"AboutBox_Load", txt::ModuleLoadError, mb::Stop, true, false, A::Next};
// The last field is not read by runWithRetry: after a Reported outcome the caller has to act on
// Abort itself.
const ErrorRow Execute{"Execute", txt::GenerationError, mb::Stop, true, false, A::Abort};
const ErrorRow Maximize{"Maximize", txt::MaximizationError, mb::Stop, true, false, A::Abort};
const ErrorRow Resample{"Resample", txt::ResamplingError, mb::Stop, true, false, A::Abort};
const ErrorRow Preview_OutWave_Load{"Preview_OutWave_Load", txt::ModuleLoadError, mb::Stop, true, false, A::Next};
const ErrorRow MakeTestFile{"MakeTestFile", txt::AudioTestError, mb::Stop, true, false, A::Next};
} // namespace rows

// Compares names exactly, including case, and returns the address of the shared row, so the
// pointer stays valid for the whole run and must not be deleted.
const ErrorRow *findErrorRow(std::string_view procedure)
{
    // A new row has to be added here as well to be found by name. The size must match the list:
    // with a size of 20 and 19 entries the last pointer would be null, and the search would
    // dereference it.
    static const std::array<const ErrorRow *, 19> all{&rows::Main_Load,
                                                      &rows::LoadLocalStrings,
                                                      &rows::GetInitCtlPosition,
                                                      &rows::GetSampleRate,
                                                      &rows::GetBitResolution,
                                                      &rows::GetListWaveInfo,
                                                      &rows::SaveYRNFile,
                                                      &rows::LoadYRNFile,
                                                      &rows::EffacerMenuMRU,
                                                      &rows::IsKaraokeCompatible,
                                                      &rows::EnableFunctions,
                                                      &rows::GetWaveTime,
                                                      &rows::ReadInputFileFormat,
                                                      &rows::AboutBox_Load,
                                                      &rows::Execute,
                                                      &rows::Maximize,
                                                      &rows::Resample,
                                                      &rows::Preview_OutWave_Load,
                                                      &rows::MakeTestFile};
    const auto it = std::find_if(all.begin(), all.end(), [&](const ErrorRow *r) { return r->procedure == procedure; });
    return it == all.end() ? nullptr : *it;
}

bool isDeviceError(int n)
{
    using namespace platform::err;
    return n == DeviceIO || n == DeviceUnavailable || n == DiskNotReady || n == PathFileAccess || n == PathNotFound;
}

namespace {
// Borrowed, not owned; null selects the fallback in defaultAsker.
Asker *g_asker = nullptr;

class NullAsker : public Asker {
public:
    int ask(const QString &, int style, const QString &) override
    {
        // No window layer installed: answer as Escape would.
        return platform::escapeAnswer(style);
    }
};
} // namespace

Asker &defaultAsker()
{
    static NullAsker none;
    if (g_asker != nullptr)
        return *g_asker;
    return none;
}

// The object must stay alive while it is installed or referenced; nullptr goes back to the
// fallback. A HeaderFile built earlier keeps the Asker it was given, because it stores the
// reference.
void setDefaultAsker(Asker *asker)
{
    g_asker = asker;
}

namespace {

struct Described {
    int number;
    int text;
};

// The descriptions are worded for the user: the numbers stay those of the
// run time, the words say what happened.
constexpr std::array<Described, 21> kDescriptions{{
    {platform::err::InvalidCall, txt::ErrorInvalidCall},
    {platform::err::Overflow, txt::ErrorOverflow},
    {platform::err::OutOfMemory, txt::ErrorOutOfMemory},
    {platform::err::SubscriptOutOfRange, txt::ErrorOutOfRange},
    {platform::err::DivisionByZero, txt::ErrorDivisionByZero},
    {platform::err::TypeMismatch, txt::ErrorTypeMismatch},
    {platform::err::BadFileName, txt::ErrorBadFileName},
    {platform::err::FileNotFound, txt::ErrorFileNotFound},
    {platform::err::BadFileMode, txt::ErrorBadFileMode},
    {platform::err::DeviceIO, txt::ErrorDeviceIO},
    {platform::err::FileExists, txt::ErrorFileExists},
    {platform::err::DiskFull, txt::ErrorDiskFull},
    {platform::err::InputPastEnd, txt::ErrorInputPastEnd},
    {platform::err::TooManyFiles, txt::ErrorTooManyFiles},
    {platform::err::DeviceUnavailable, txt::ErrorDeviceUnavailable},
    {platform::err::PermissionDenied, txt::ErrorPermissionDenied},
    {platform::err::DiskNotReady, txt::ErrorDiskNotReady},
    {platform::err::RenameAcrossDrives, txt::ErrorRenameAcrossDrives},
    {platform::err::PathFileAccess, txt::ErrorPathFileAccess},
    {platform::err::PathNotFound, txt::ErrorPathNotFound},
    {platform::err::InvalidPropertyValue, txt::ErrorInvalidPropertyValue},
}};

} // namespace

int errorDescriptionText(int number)
{
    const auto it = std::find_if(kDescriptions.begin(), kDescriptions.end(),
                                 [number](const Described &d) { return d.number == number; });
    return it == kDescriptions.end() ? txt::ErrorUnexpected : it->text;
}

QString errorDescription(int number)
{
    return GetLocalString(errorDescriptionText(number));
}

const std::vector<int> &describedErrorNumbers()
{
    static const std::vector<int> numbers = [] {
        std::vector<int> n;
        for (const Described &d : kDescriptions)
            n.push_back(d.number);
        // Sorting makes the order independent of how kDescriptions is arranged; the list is built
        // once, on the first call.
        std::sort(n.begin(), n.end());
        return n;
    }();
    return numbers;
}

QString errorPrompt(std::string_view procedure, int number)
{
    // A negative number is no error number of the table: looking it up is
    // itself an invalid call, and that is the description the box shows.
    const int described = number < 0 ? platform::err::InvalidCall : number;
    // For LoadYRNFile and 57 this gives the ErrorOccurredIn text, the name, a full stop, an empty
    // line, the ErrorCode text, the formatted 57, a dash and the description. For -1 the number
    // shown is still formatted from -1.
    return GetLocalString(txt::ErrorOccurredIn) + QString::fromUtf8(procedure.data(), qsizetype(procedure.size()))
        + QStringLiteral(".\r\n\r\n") + GetLocalString(txt::ErrorCode) + platform::formatErrorNumber(number)
        + QStringLiteral(" - ") + errorDescription(described);
}

int ReportError(const QString &procedure, int number, const QString &title, int style, Asker &asker)
{
    // Holds the UTF-8 bytes in a local because the string_view made from them points into this
    // buffer.
    const QByteArray name = procedure.toUtf8();
    const QString prompt = errorPrompt(std::string_view(name.constData(), size_t(name.size())), number);
    asker.ask(prompt, style, declare().AppTitle + QStringLiteral(" - ") + title);
    return number;
}

int ReportError(const ErrorRow &row, int number, Asker &asker)
{
    return ReportError(QString::fromUtf8(row.procedure.data(), qsizetype(row.procedure.size())), number,
                       GetLocalString(row.titleText), row.style, asker);
}

// The number does not appear in the box unless the words contain it; it is passed through so the
// caller can return it as with ReportError.
int ReportInWords(const ErrorRow &row, int number, const QString &words, Asker &asker)
{
    asker.ask(words, row.style, declare().AppTitle + QStringLiteral(" - ") + GetLocalString(row.titleText));
    return number;
}

RetryResult runWithRetry(const ErrorRow &row, const std::function<int()> &operation, Asker &asker)
{
    // There is no limit on attempts; the loop ends on success, on an answer other than Yes, or
    // after the error box.
    for (;;) {
        const int e = operation();
        if (e == 0)
            return {RetryOutcome::Done, 0};
        int questionText = 0;
        // At most one question applies. For error 70 under GetWaveTime, lockRetry is false, so
        // questionText stays 0 and the error box follows; under GetSampleRate the same error asks
        // FileLocked.
        if (row.deviceRetry && isDeviceError(e))
            questionText = txt::DeviceUnavailable;
        else if (row.lockRetry && e == platform::err::PermissionDenied)
            questionText = txt::FileLocked;
        if (questionText != 0) {
            const int a = asker.ask(GetLocalString(questionText) + GetLocalString(txt::RetryQuestion),
                                    platform::mb::YesNo | platform::mb::Stop, GetLocalString(txt::AccessFailure));
            // Any other answer counts as No, and no error box follows, so the caller learns of the
            // failure only through GaveUp and the error number.
            if (a == platform::answer::Yes)
                continue;
            return {RetryOutcome::GaveUp, e};
        }
        ReportError(row, e, asker);
        return {RetryOutcome::Reported, e};
    }
}

} // namespace shared
