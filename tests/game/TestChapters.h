#pragma once

// Short chapters for the tests, in place of the shipped ones: the built-in commands, the game's
// priced choices (identifiers of the shipped chapters' configuration) and the finish screen.

#include "game/Phone.h"

namespace Verelta::Testing {

/// Chapter 1: a free and a paid choice (c1_candle, 10 Stars), then a paid one (c1_table, 12 Stars)
/// beside a free one, then the finish. Chapter 2 ends at once.
inline Scripts RoadChapters() {
    return {{"Story0", R"(@background Bar
Tom: Evening. What will it be?
@character Maren pos:0.5
Maren: The bell falls silent. Both courts turn to me.
@choice "Say nothing and watch" id:c1_pocket goto:.quiet
@choice "Toast the Unseelie prince" id:c1_candle goto:.toast
@stop
== quiet
Nothing happens.
@Goto .table
== toast
The prince smiles.
== table
Then the barman points at the back.
@choice "Sit at the prince's table" id:c1_table goto:.end
@choice "Walk out" id:c1_knock goto:.end
@stop
== end
The night goes on.
@showUI FinishMenu
@stop
)"},
            {"Story1", R"(@background Harbour
The tide is out.
@showUI FinishMenu
@stop
)"}};
}

} // namespace Verelta::Testing
