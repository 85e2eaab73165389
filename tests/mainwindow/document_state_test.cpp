// The playlist document: its states and the caption that follows them.

#include "mainwindow/core/DocumentState.h"

#include "shared/core/Declare.h"

#include <gtest/gtest.h>

#include <vector>

using mainwindow::DocumentState;

namespace {

// Drives a DocumentState through its operations without a window. The callback given to it
// collects each caption it shows, so a test can compare the whole sequence as well as the final
// path and flags. The program folder is set first because the untitled path is built from it.
class DocumentStateTest : public ::testing::Test {
protected:
    void SetUp() override { shared::declare().AppPath = QStringLiteral("/opt/sonvarik/"); }

    std::vector<QString> captions;
    // Declared after captions, which the callback writes to, so that the vector is built first and
    // destroyed last.
    DocumentState doc{[this](const QString &c) { captions.push_back(c); }};
};

TEST_F(DocumentStateTest, EveryOperationShowsTheCaptionOfTheNewState)
{
    doc.untitle(false);
    EXPECT_EQ(doc.path(), QStringLiteral("/opt/sonvarik/Untitled"));
    EXPECT_FALSE(doc.hasName());
    EXPECT_FALSE(doc.changed());

    doc.markChanged();
    doc.markChanged(); // once changed, nothing more to show
    doc.markSaved(QStringLiteral("/music/list.yrn"));
    EXPECT_TRUE(doc.hasName());
    EXPECT_FALSE(doc.changed());
    doc.markChanged();
    doc.forgetName();
    EXPECT_FALSE(doc.hasName());
    EXPECT_TRUE(doc.changed()) << "a forgotten name keeps the changes";

    // Six operations give five captions, as the second markChanged shows none.
    EXPECT_EQ(captions,
              (std::vector<QString>{
                  QStringLiteral(" Sonvarik - Untitled"),
                  QStringLiteral(" Sonvarik - Untitled (changed)"),
                  QStringLiteral(" Sonvarik - list.yrn"),
                  QStringLiteral(" Sonvarik - list.yrn (changed)"),
                  QStringLiteral(" Sonvarik - Untitled (changed)"),
              }));
}

TEST_F(DocumentStateTest, EmptiedForgetsOnlyAPlaylistWithoutFile)
{
    doc.markSaved(QStringLiteral("/music/list.yrn"));
    doc.markChanged();
    doc.emptied();
    EXPECT_EQ(doc.path(), QStringLiteral("/music/list.yrn"));
    EXPECT_TRUE(doc.changed());

    // The argument is the changed flag: the playlist starts untitled with changes, and emptied()
    // has to drop them. With a file, as above, emptying is itself a change worth saving.
    doc.untitle(true);
    doc.emptied();
    EXPECT_EQ(doc.path(), QStringLiteral("/opt/sonvarik/Untitled"));
    EXPECT_FALSE(doc.changed());
    EXPECT_EQ(doc.caption(), QStringLiteral(" Sonvarik - Untitled"));
}

} // namespace
