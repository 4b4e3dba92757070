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

namespace Verelta::Testing {

/// One chapter that uses every command of the game's own and shows every view of the story: the
/// title, the stat notice, plates, the phone, a single item, a picture, the item carousel and a
/// timed choice. Each view is up while the line after it waits for a tap.
inline Scripts CommandChapters() {
    return {{"Story0", R"(@background Bar
@ShowChapterTitle "The Night Market"
Tom: Evening, love.
@hideUI ChapterTitle
@Introduce Tom
@SetRelationships Tom_friendship value:20
@SetRelationships Tom_love value:-5
@SetMascot barnacle_mascot value:1
@SetMascot barnacle_mascot value:2
@SetStat Tactics value:2
@SetStat tactics value:5
@ShowStatNotification Intuition value:-2
The numbers move.
@ShowStatNotification Courage value:1
Nobody has heard of that one.
@hideUI StatsNotification
@ShowPlate "Tom will remember that." source:Relationships
Tom nods slowly.
@ShowPlate "The rain stops." source:Thunder
Outside it is quiet.
@hideUI Plate
@ShowPhone "Harbour wall, one hour." mode:Dragon
Your phone buzzes.
@hideUI Phone
@ShowItem RoyalRing
A locket lies on the counter.
@ShowImage iPhone
The card has no words.
Tom lays out three tokens.
@SelectItem Stone goto:.coin
@SelectItem Diary goto:.feather
@SelectItem Rose goto:.ribbon
@stop
== coin
You take the coin.
@Goto .chase
== feather
You take the feather.
@Goto .chase
== ribbon
You take the ribbon.
== chase
The thief bolts across the roofs.
@choice "Leap the gap" id:c1_truth goto:.leap
@choice "Take the ladder" id:c1_candle goto:.ladder
@CreateChoiceTimer 8
Too late.
@Goto .end
== leap
You leap.
@Goto .end
== ladder
You climb down.
== end
@showUI FinishMenu
@stop
)"}};
}

} // namespace Verelta::Testing

namespace Verelta::Testing {

/// Chapter 1: a choice that adds to Tactics (2 or 1), then its outfits view (c1_outfits: the free
/// coat and the 20-Star dress), then the finish. Chapter 2 adds 3 to Tactics, opens the whole
/// wardrobe, then the finish.
inline Scripts DressingRoadChapters() {
    return {{"Story0", R"(@background Bar
@character Maren pos:0.5
Maren: Good evening.
@choice "Say nothing and watch" id:c1_pocket goto:.quiet
@choice "Walk out" id:c1_knock goto:.out
@stop
== quiet
@SetStat Tactics value:2
Nothing happens.
@Goto .dress
== out
@SetStat Tactics value:1
The door swings shut.
== dress
@OpenWardrobe c1_outfits
Maren: Dressed for the night.
@showUI FinishMenu
@stop
)"},
            {"Story1", R"(@background Harbour
@character Maren pos:0.5
Maren: The tide is out.
@SetStat Tactics value:3
@OpenWardrobe
Maren: Ready for the sea.
@showUI FinishMenu
@stop
)"}};
}

} // namespace Verelta::Testing
