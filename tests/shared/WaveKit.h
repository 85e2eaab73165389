#pragma once
// Common set-up of the header-check and track-time suites.

#include "TestSupport.h"
#include "WaveFixtures.h"

#include "controls/GraphicButton.h"
#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/FileFaults.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace wavekit {

using platform::ModalRecord;
using platform::ModalScript;

// Every test starts from fresh program state, an empty script and no faults,
// and ends with every scripted answer used.
class WaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &d = shared::declare();
        d.ShowHeaderWarning = true;
        d.TahomaInstalled = true;
        platform::FileFaults::clear();
        platform::SoundLog::clear();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        platform::FileFaults::clear();
        platform::setBusyPointer(false);
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // Boxes (dialogs) and message boxes shown so far, by kind.
    static std::vector<ModalRecord> dialogs() { return platform::ModalScript::records(ModalRecord::Kind::Dialog); }
    static std::vector<ModalRecord> messages() { return platform::ModalScript::records(ModalRecord::Kind::Message); }

    QTemporaryDir dir;
};

// The text a box's Message label shows for a message of the header check.
inline QString shown(QString message)
{
    return message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

template <class T>
T *child(QDialog &box, const char *name)
{
    T *w = box.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Presses the WrongHeader box's Ok picture button with the mouse, as a user
// would (a picture button reacts to presses of its inner button only).
inline void pressOk(QDialog &box)
{
    auto *ok = box.findChild<controls::GraphicButton *>(QStringLiteral("Ok"));
    ASSERT_NE(ok, nullptr);
    auto *inner = ok->findChild<QWidget *>(QStringLiteral("Bouton"));
    ASSERT_NE(inner, nullptr);
    QTest::mouseClick(inner, Qt::LeftButton);
}

// The answer of the NotCompatible button `name`.
inline shared::QuestionAnswer answerNamed(const std::string &name)
{
    using shared::QuestionAnswer;
    if (name == "Yes")
        return QuestionAnswer::Yes;
    if (name == "YesToAll")
        return QuestionAnswer::YesToAll;
    if (name == "No")
        return QuestionAnswer::No;
    if (name == "NoToAll")
        return QuestionAnswer::NoToAll;
    return QuestionAnswer::None;
}

// Answers the next NotCompatible box by its button `name` ("Yes", "YesToAll",
// "No", "NoToAll"); `seen` (optional) receives its Message text.
inline void answerNotCompatible(const char *name, QString *seen = nullptr)
{
    ModalScript::answerDialog([name, seen](QDialog &box) {
        EXPECT_EQ(box.objectName(), QStringLiteral("NotCompatible"));
        if (seen)
            if (auto *m = box.findChild<QLabel *>(QStringLiteral("Message")))
                *seen = m->text();
        if (auto *b = child<QPushButton>(box, name))
            b->click();
    });
}

// Answers the next WrongHeader box by Ok, ticking Check1 first when asked.
inline void answerWrongHeader(bool tick = false, QString *seen = nullptr)
{
    ModalScript::answerDialog([tick, seen](QDialog &box) {
        EXPECT_EQ(box.objectName(), QStringLiteral("WrongHeader"));
        if (seen)
            if (auto *m = box.findChild<QLabel *>(QStringLiteral("Message")))
                *seen = m->text();
        if (tick)
            if (auto *c = child<QCheckBox>(box, "Check1"))
                c->setChecked(true);
        pressOk(box);
    });
}

// Leaves the next box open: the script closes it as by its title bar.
inline void closeByTitleBar()
{
    ModalScript::answerDialog([](QDialog &) {});
}

} // namespace wavekit
