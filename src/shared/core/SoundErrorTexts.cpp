/*
 * Turns the numeric results of the media control and of the wave-out layer into messages for the
 * user. Each function picks a text number with a switch and passes it to GetLocalString, so the
 * wording stays in the string table. The two share no state and treat success differently: the
 * media control gives an empty text, the wave-out layer a text of its own.
 */
#include "shared/core/SoundErrorTexts.h"

#include "platform/core/MediaControl.h"
#include "platform/core/WaveOut.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

namespace shared {

QString mediaErrorText(int mciError)
{
    namespace mci = platform::mci;
    // Preset, so that a number without a case below still gets a message.
    int number = txt::MediaUnknownError;
    switch (mciError) {
    // Leaves before the lookup, because success has no text here.
    case mci::NoError: return QString();
    case mci::InvalidDeviceId: number = txt::MediaNoFileOpen; break;
    case mci::UnrecognizedCommand: number = txt::MediaUnknownCommand; break;
    case mci::Hardware: number = txt::MediaHardware; break;
    case mci::InvalidDeviceName: number = txt::MediaNoSuchDevice; break;
    case mci::OutOfMemory: number = txt::MediaOutOfMemory; break;
    case mci::FileNotFound: number = txt::MediaFileNotFound; break;
    case mci::DeviceNotReady: number = txt::MediaDeviceNotReady; break;
    case mci::InvalidFile: number = txt::MediaInvalidFile; break;
    case mci::FileRead: number = txt::MediaFileRead; break;
    default: break;
    }
    return GetLocalString(number);
}

QString waveOutErrorText(int32_t result)
{
    using platform::WaveResult;
    int number = txt::WaveOutUnknownError;
    // There is no default label: a number outside the cases keeps the preset unknown-error text.
    switch (WaveResult(result)) {
    case WaveResult::NoError: number = txt::WaveOutNoError; break;
    case WaveResult::Error: number = txt::WaveOutError; break;
    case WaveResult::NoDevice: number = txt::WaveOutNoDevice; break;
    // The media control's text for the same case: the device is there but
    // cannot be had now.
    case WaveResult::NotReady: number = txt::MediaDeviceNotReady; break;
    case WaveResult::Busy: number = txt::WaveOutBusy; break;
    case WaveResult::InvalidHandle: number = txt::WaveOutInvalidHandle; break;
    case WaveResult::NoMemory: number = txt::WaveOutNoMemory; break;
    case WaveResult::InvalidParam: number = txt::WaveOutInvalidParam; break;
    case WaveResult::DeviceLost: number = txt::WaveOutDeviceLost; break;
    case WaveResult::BadFormat: number = txt::WaveOutBadFormat; break;
    case WaveResult::StillPlaying: number = txt::WaveOutStillPlaying; break;
    case WaveResult::Unprepared: number = txt::WaveOutUnprepared; break;
    }
    return GetLocalString(number);
}

} // namespace shared
