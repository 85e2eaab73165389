#include "shared/core/ErrorConvention.h"

#include "platform/core/ErrorCode.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <algorithm>
#include <array>

namespace shared {

namespace rows {
using A = AfterReport;
const ErrorRow Main_Load{"Main_Load", 246, 16, false, false, A::Next};
const ErrorRow LoadLocalStrings{"LoadLocalStrings", 246, 16, false, false, A::Next};
const ErrorRow GetInitCtlPosition{"GetInitCtlPosition", 246, 16, false, false, A::Next};
const ErrorRow GetSampleRate{"GetSampleRate", 245, 16, true, true, A::Next};
const ErrorRow GetBitResolution{"GetBitResolution", 245, 16, true, true, A::Next};
const ErrorRow GetListWaveInfo{"GetListWaveInfo", 243, 16, true, true, A::Next};
const ErrorRow SaveYRNFile{"SaveYRNFile", 300, 16, false, false, A::Leave};
const ErrorRow LoadYRNFile{"LoadYRNFile", 299, 16, false, false, A::Leave};
const ErrorRow EffacerMenuMRU{"EffacerMenuMRU", 303, 64, false, false, A::Next};
const ErrorRow IsKaraokeCompatible{"IsKaraokeCompatible", 245, 16, true, true, A::Next};
const ErrorRow EnableFunctions{"EnableFunctions", 246, 16, false, false, A::Next};
const ErrorRow GetWaveTime{"GetWaveTime", 244, 16, true, false, A::Next};
const ErrorRow ReadInputFileFormat{"ReadInputFileFormat", 242, 16, true, true, A::Next};
const ErrorRow AboutBox_Load{"AboutBox_Load", 246, 16, true, false, A::Next};
const ErrorRow Execute{"Execute", 247, 16, true, false, A::Abort};
const ErrorRow Maximize{"Maximize", 248, 16, true, false, A::Abort};
const ErrorRow Resample{"Resample", 267, 16, true, false, A::Abort};
const ErrorRow Preview_OutWave_Load{"Preview_OutWave_Load", 246, 16, true, false, A::Next};
const ErrorRow MakeTestFile{"MakeTestFile", 251, 16, true, false, A::Next};
} // namespace rows

const ErrorRow *findErrorRow(std::string_view procedure)
{
    static const std::array<const ErrorRow *, 19> all{
        &rows::Main_Load, &rows::LoadLocalStrings, &rows::GetInitCtlPosition, &rows::GetSampleRate,
        &rows::GetBitResolution, &rows::GetListWaveInfo, &rows::SaveYRNFile, &rows::LoadYRNFile,
        &rows::EffacerMenuMRU, &rows::IsKaraokeCompatible, &rows::EnableFunctions, &rows::GetWaveTime,
        &rows::ReadInputFileFormat, &rows::AboutBox_Load, &rows::Execute, &rows::Maximize, &rows::Resample,
        &rows::Preview_OutWave_Load, &rows::MakeTestFile};
    const auto it = std::find_if(all.begin(), all.end(), [&](const ErrorRow *r) { return r->procedure == procedure; });
    return it == all.end() ? nullptr : *it;
}

bool isDeviceError(int n)
{
    return n == 57 || n == 68 || n == 71 || n == 75 || n == 76;
}

namespace {
Asker *g_asker = nullptr;

class NullAsker : public Asker {
public:
    int ask(const QString &, int style, const QString &) override
    {
        // No window layer installed: answer as Escape would.
        return (style & 0xF) == 4 ? 7 : 1;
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

void setDefaultAsker(Asker *asker) { g_asker = asker; }

QString errorPrompt(std::string_view procedure, int number)
{
    // A negative number is no error number of the table: looking it up is
    // itself an invalid call, and that is the description the box shows.
    const int described = number < 0 ? platform::err::InvalidCall : number;
    return GetLocalString(240) + QString::fromUtf8(procedure.data(), qsizetype(procedure.size()))
        + QStringLiteral(".\r\n\r\n") + GetLocalString(249) + platform::formatErrorNumber(number)
        + QStringLiteral(" - ") + platform::errorDescription(described);
}

void ReportError(const QString &procedure, const QString &title, int style, Asker &asker)
{
    auto &d = declare();
    const QByteArray name = procedure.toUtf8();
    const QString prompt = errorPrompt(std::string_view(name.constData(), size_t(name.size())), d.LastErrorNumber);
    asker.ask(prompt, style, d.AppTitle + QStringLiteral(" - ") + title);
    d.LastErrorNumber = 0;
}

RetryResult runWithRetry(const ErrorRow &row, const std::function<int()> &operation, Asker &asker)
{
    for (;;) {
        const int e = operation();
        if (e == 0)
            return {RetryOutcome::Done, 0};
        int questionText = 0;
        if (row.deviceRetry && isDeviceError(e))
            questionText = 214;
        else if (row.lockRetry && e == 70)
            questionText = 241;
        if (questionText != 0) {
            const int a = asker.ask(GetLocalString(questionText) + GetLocalString(121), 20, GetLocalString(213));
            if (a == 6)
                continue;
            return {RetryOutcome::GaveUp, e};
        }
        declare().LastErrorNumber = e;
        ReportError(QString::fromUtf8(row.procedure.data(), qsizetype(row.procedure.size())),
                    GetLocalString(row.titleText), row.style, asker);
        return {RetryOutcome::Reported, e};
    }
}

} // namespace shared
