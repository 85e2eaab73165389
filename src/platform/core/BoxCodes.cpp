/*
 * Keeps only the button part of a style, so 36 (Question plus YesNo) answers No; unknown button
 * numbers 6 to 15 answer Ok.
 */
#include "platform/core/BoxCodes.h"

namespace platform {

int escapeAnswer(int style)
{
    switch (mb::buttons(style)) {
    case mb::Ok: return answer::Ok;
    case mb::OkCancel: return answer::Cancel;
    case mb::AbortRetryIgnore: return answer::Abort;
    case mb::YesNoCancel: return answer::Cancel;
    case mb::YesNo: return answer::No;
    case mb::RetryCancel: return answer::Cancel;
    default: return answer::Ok;
    }
}

} // namespace platform
