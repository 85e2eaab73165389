#pragma once
// The Asker that shows message boxes through the platform's MessageBox,
// owned by the main window when one is registered in the shared state.

#include "shared/core/ErrorConvention.h"

namespace shared {

class BoxAsker : public Asker {
public:
    int ask(const QString &prompt, int style, const QString &title) override;
};

// Makes a BoxAsker the default Asker for the whole program.
void installBoxAsker();

} // namespace shared
