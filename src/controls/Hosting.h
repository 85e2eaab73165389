#pragma once
// What the three controls share about being hosted in a window.
//
// A host builds a control in code (or promotes a placeholder in a .ui file),
// names it with setObjectName() (the instance name) and places it. The
// control's font is inherited from the host (the ambient font) unless one is
// stored. UI thread only.

#include <QFont>

#include <optional>

class QWidget;

namespace controls {

// The font the host offers the control: its parent's font, or the
// application font for a control without a parent.
QFont ambientFont(const QWidget &control);

// The font to store for `fontCarrier` (the control or the inner widget whose
// font is persisted): nothing while it merely inherits the ambient font or
// carries a font equal to it.
std::optional<QFont> fontToStore(const QWidget &control, const QWidget &fontCarrier);

// Registers the accessible interfaces of the controls with Qt (once).
void installControlAccessibility();

} // namespace controls
