/*
 * Lists a folder and turns a failure into a message box and a result for the caller. The loop has
 * no limit of its own: it goes on while the disk is not ready or the path is missing and the user
 * answers Ok.
 */
#include "shared/FolderProbe.h"

#include "platform/Modal.h"
#include "platform/core/ErrorCode.h"
#include "platform/core/FolderList.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <QStringList>

namespace shared {

FolderProbeResult ProbeChosenFolder(QWidget *owner, const QString &folder)
{
    for (;;) {
        QStringList files; // only whether the folder answers counts
        const platform::Status listed = platform::listFiles(folder, files);
        if (listed.ok())
            return FolderProbeResult::Reachable;
        switch (listed.error) {
        case platform::err::DiskNotReady:
        case platform::err::PathNotFound:
            // The continue belongs to the for loop, not the switch. A drive that fails twice and
            // then answers shows two boxes and returns Reachable.
            if (platform::MessageBox(owner, GetLocalString(txt::InsertDisk),
                                     platform::mb::OkCancel | platform::mb::Exclamation,
                                     GetLocalString(txt::AccessFailure))
                == platform::answer::Ok)
                continue;
            return FolderProbeResult::ChooseAgain;
        case platform::err::DeviceUnavailable:
            // The answer is not looked at: however this box is closed, another folder must be
            // chosen.
            platform::MessageBox(owner, GetLocalString(txt::DeviceUnavailable), platform::mb::Exclamation,
                                 GetLocalString(txt::AccessFailure));
            return FolderProbeResult::ChooseAgain;
        default:
            platform::MessageBox(owner, GetLocalString(txt::DriveNotAvailable), platform::mb::Stop,
                                 GetLocalString(txt::AccessFailure));
            return FolderProbeResult::ChooseAgain;
        }
    }
}

} // namespace shared
