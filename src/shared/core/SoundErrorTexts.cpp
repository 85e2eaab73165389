#include "shared/core/SoundErrorTexts.h"

#include "platform/core/MediaControl.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

namespace shared {

QString mediaErrorText(int mciError)
{
    namespace mci = platform::mci;
    int number = txt::MediaUnknownError;
    switch (mciError) {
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

} // namespace shared
