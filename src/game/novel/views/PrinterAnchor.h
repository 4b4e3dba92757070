#pragma once

#include "game/core/ui/UiBases.h"

namespace Verelta {

/// Marks, in a text printer's panel, the height where the choice buttons of a set begin.
class PrinterAnchor final : public ScriptableUI {
public:
    /// The canvas y of its rectangle's pivot.
    float PositionY();
};

} // namespace Verelta
