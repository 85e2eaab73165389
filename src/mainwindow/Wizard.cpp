#include "mainwindow/Wizard.h"

#include "platform/Modal.h"
#include "shared/HeaderCheck.h"
#include "shared/core/Declare.h"

namespace mainwindow {

namespace {

// Answers every retry question No and swallows the error box: a scan
// raises no box for any file.
class QuietAsker : public shared::Asker {
public:
    int ask(const QString &, int, const QString &) override { return platform::answer::No; }
};

} // namespace

FileVerdict WizardFileTest(const QString &path)
{
    QuietAsker quiet;
    shared::ReadInputFileFormat(path, true, quiet);
    const shared::Declare &d = shared::declare();
    return {d.HeaderError, d.NotCompatibleFound};
}

} // namespace mainwindow
