#include "platform/Modal.h"
#include "shared/core/Declare.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/Language.h"

#include <gtest/gtest.h>

using platform::ModalScript;

TEST(StringTable, KeepsBlanksAndQuotes)
{
    EXPECT_EQ(shared::builtInString(121), QStringLiteral(" Retry ?"));
    EXPECT_EQ(shared::builtInString(181), QStringLiteral(" - [Step "));
    EXPECT_EQ(shared::builtInString(147), QStringLiteral("File header corrupted : \"RIFF\" string not found."));
    EXPECT_EQ(shared::builtInString(253), QStringLiteral("[X]"));
}

TEST(ErrorConvention, DeviceErrorRetriedThenDone)
{
    ModalScript::begin();
    ModalScript::answerMessage(platform::answer::Yes);
    int runs = 0;
    const auto r = shared::runWithRetry(shared::rows::GetWaveTime, [&] { return ++runs < 2 ? 76 : 0; });
    EXPECT_EQ(r.outcome, shared::RetryOutcome::Done);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(ModalScript::records().size(), 1u);
    EXPECT_EQ(ModalScript::records()[0].prompt, QStringLiteral("Device not available or network disconnected. Retry ?"));
    EXPECT_EQ(ModalScript::records()[0].style, 20);
}
