#pragma once
// A parameterised fixture over `Base` whose tests run with the language of
// their case in force (the `language` field of the parameter, such as "fr"),
// read from the build's program folder; English again after each test.

#include "TestSupport.h"

#include "shared/core/Declare.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace testsupport {

template <class Base, class Case>
class InLanguage : public Base, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        Base::SetUp();
        const QString code = QString::fromLatin1(this->GetParam().language);
        m_language.emplace(QStringLiteral(SONVARIK_BINARY_DIR), code);
        ASSERT_EQ(shared::declare().Language, code);
    }
    void TearDown() override
    {
        Base::TearDown();
        m_language.reset();
    }

private:
    std::optional<LanguageInForce> m_language;
};

} // namespace testsupport
