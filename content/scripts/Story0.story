// The Thirteenth Bell, chapter one: the harbour bell strikes thirteen and Maren finds the bar that is on no map.
@background Apartment time:0
@music story
@ShowChapterTitle "Chapter One. A Door in the Rain"
Rain has been falling on Saltmere for three days, and tonight it sounds like someone knocking to be let in.
Maren sits among her late grandmother's boxes, in a flat above the harbour that still smells of lavender and lamp oil.
She came to Saltmere to sort the boxes, sell the flat and go home. That was the plan. The plan did not mention bells.
@hideUI ChapterTitle
@sound bell
Down in the harbour the great bell begins to toll midnight. She counts without meaning to.
Ten. Eleven. Twelve.
@wait 1.5
@sound bell
Thirteen.
Maren: There is no thirteen. Clocks don't even go up to thirteen.
Something whispers across the floorboards. A card has slid in under the door, though nobody came up the stairs.
@ShowImage iPhone
It is heavy and cream-coloured, with a brass bell pressed into it, and there is not a single word on it.
@choice "Hold the card to Grandmother's candle" id:c1_candle goto:.candle
@choice "Tuck the card into your coat" id:c1_pocket goto:.pocket
@stop

== candle
The flame licks at the card and does not burn it. Letters rise through the brass like frost on a window.
“The Thirteenth Bell. Behind the fish market, the door without a handle. Come before the last stroke fades.”
And underneath, in a hand Maren knows from twenty years of birthday cards, “Your seat is kept, my love.”
@SetStat Intuition value:2
Maren: Grandmother... what else did you never tell me?
@Goto .dress

== pocket
She slips the card into her coat. It is warm, as if someone had held it in their hand for a very long time.
Down in the street a boy in a cap waves up at her window, points towards the fish market and runs.
@SetStat Tactics value:1
Maren: Fine. If the night wants me that badly, it can show me the way.
@Goto .dress

== dress
Whatever is waiting out there, she is not meeting it in her grandmother's dressing gown.
@character Maren pos:0.5
@OpenWardrobe c1_outfits
@ShowEmotion Maren.smile
Maren: Dry boots, an umbrella that has seen better days, and a very bad idea. Ready.
In the drawer by the door lies Grandmother's locket, the one she never once took off.
@ShowItem RoyalRing
Maren: For luck. You always said I would need some.
@hide Maren

@set toldTruth=false
@background Harbour
The harbour is black water and yellow lamps. Ropes creak, and somewhere a gull complains to nobody at all.
A lantern swings towards her out of the rain.
@character Hunter appearance:angry pos:0.5
@Introduce Hunter
Hunter: The harbour's closed after midnight, miss. Name and business.
Maren: Maren Hale. I live up there, above the chandler's. I heard the bell.
@character Hunter appearance:default
Hunter: The whole city heard the bell. Nobody heard it strike thirteen. Did you?
@choice "Tell him the truth" id:c1_truth goto:.hunterTruth set:"toldTruth=true"
@choice "Say you were counting sheep" id:c1_joke goto:.hunterJoke
@choice "Show him the words on the card" id:c1_showcard goto:.hunterCard if:"Intuition>=2"
@stop

== hunterTruth
Maren: I counted thirteen. And a minute later this came under my door.
@character Hunter appearance:smile
Hunter: Then you're either mad or invited. Round here it's hard to say which is worse.
@SetRelationships Hunter_friendship value:1
@ShowPlate "Hunter will remember that you were honest." source:Relationships
Hunter: I'm Hunter. I walk this quay every night the tide allows. Shout if you need me.
@hideUI Plate
@Goto .cat

== hunterJoke
Maren: Thirteen sheep. One of them was wearing a hat, so I counted it twice.
@character Hunter appearance:smile
Hunter: That is the worst lie I've heard all week. And I work the docks.
He almost smiles. It changes his whole face, like a lamp lit in a dark window.
@SetRelationships Hunter_love value:1
Hunter: Hunter. Watchman. Go home, Maren Hale, before the harbour decides it likes you.
@Goto .cat

== hunterCard
@character Hunter appearance:angry
He reads the frost-bright letters and goes very still.
Hunter: Agnes Hale was your grandmother? The bell-keeper?
Maren: The what?
Hunter: Go where it tells you. Eat nothing that's offered for free. And come back, do you hear? People don't always.
@SetStat Intuition value:1
@SetRelationships Hunter_friendship value:1
@SetRelationships Hunter_love value:1
@Goto .cat

== cat
@hide Hunter
A grey cat with one torn ear steps out from under a crate and stares at Maren as though she were late.
Behind her, Hunter calls out that the cat is Barnacle, that he belongs to nobody, and that nobody has ever dared to argue.
@choice "Share your supper with him" id:c1_feedcat do:"@SetMascot barnacle_mascot value:1,@SetStat Intuition value:1"
@choice "Step carefully around him" id:c1_passcat
@stop
@if barnacle_mascot>=1
Barnacle eats with great dignity, then trots ahead of her with his tail up, straight towards the fish market.
@else
Barnacle watches her go with the flat patience of a cat who intends to remember this.
@endIf

@background Alley
Behind the fish market the alley smells of salt and old rope. At its end stands a door without a handle.
@character Terry appearance:smile pos:0.5
@Introduce Terry
Terry: Knew you'd come! Took your time, though. I've been dripping here since the eleventh stroke.
Maren: How do you know who I am?
Terry: Terry. Courier, runner, finder of lost things, very reasonable rates. The door wants a knock. Three, then one.
@choice "Knock three times, then once" id:c1_knock
@choice "Ask who sent him" id:c1_whosent gosub:.whoSent
@stop
@hide Terry
Maren knocks three times, then once. The wood is warm under her knuckles, like the flank of a sleeping animal.
@sound bell
The door swings inwards on a room full of light.
@Goto .bar

== whoSent
Maren: Who sent you, Terry?
@character Terry appearance:default
Terry: Nobody sends me. People ask nicely and pay in advance. This one paid with a silver spoon and a promise.
Terry: Tom's promise. Tom doesn't break them. Now knock, before the stroke fades and we're both stuck out here.
@SetRelationships Terry_friendship value:1
@return

== bar
@background Bar
The bar is low and golden, all brass taps and bottles that glow from the inside. It is on no map of Saltmere.
Behind the counter an older man in a waistcoat polishes a glass that is already clean.
@character Tom appearance:smile pos:0.5
@Introduce Tom
Tom: Agnes's girl. You have her chin. Sit, sit. The rain can't follow you in here.
He sets a glass in front of her. What is in it looks exactly like moonlight and smells faintly of the sea.
@ShowItem CocktailMermaidKiss
Maren: You knew my grandmother?
Tom: Everyone here knew her. She kept the bell. The thirteenth one, that only the harbour's other folk can hear.
Maren: A bell that only some people can hear. And I heard it.
Tom: You did. That's rather the point, love.
@if toldTruth
Tom: And Hunter tapped on the window a minute ago to say an honest girl was on her way. He doesn't say that often.
@SetRelationships Tom_friendship value:1
@endIf
Tom: Now then. House custom. Every guest leaves a token and takes another. Choose one of mine.
Maren leaves a button from her coat on the counter. Tom lays out three things in its place.
@SelectItem Stone goto:.tokenCoin
@SelectItem Diary goto:.tokenFeather
@SelectItem Rose goto:.tokenRibbon
@stop

== tokenCoin
Tom: The tide coin. Old harbour money. Both courts still honour it, which is more than they do for each other.
@SetStat RespectOfTheCourts value:1
@Goto .princes

== tokenFeather
Tom: A moonmoth feather. The Seelie court sheds them like gossip. Wear it and they'll take you for one of their own.
@SetStat HonorOfTheSeelie value:1
@Goto .princes

== tokenRibbon
Tom: The rose ribbon. It was tied round a thorn in the Unseelie gardens. They'll smell it on you, and they'll be curious.
@SetStat HonorOfTheUnseelie value:1
@Goto .princes

== princes
Tom: Drink up, love. We've company coming, and it never knocks.
@hide Tom
The door opens without a knock, and the whole room goes quiet, the way a forest does before a storm.
@music court
@character Mabon appearance:smile pos:0.3
@Introduce Mabon
A young man walks in trailing warm light, a circlet of golden leaves in his pale hair. The rain has not touched him.
Mabon: Mabon of the Seelie Court. And you must be the one the bell was ringing for. How perfectly wonderful.
@character Ryan appearance:default pos:0.7
@Introduce Ryan
From the shadow by the coat hooks a second figure steps out, in a black coat stitched with thorns and silver.
Ryan: Ryan, of the Unseelie. Don't let him charm you. He practises on mirrors.
Mabon: Cousin. I hoped the rain would keep you under your hill.
Ryan: I like the rain. It keeps the shallow people indoors.
Maren: Are you two always like this?
@character Mabon appearance:default
Mabon: Only for the last four hundred years.
@character Ryan appearance:angry
Ryan: Your grandmother's key is gone, bell-girl. Without it nobody can ring the thirteenth bell at the new moon.
Mabon: And if the bell doesn't ring, the truce between our courts ends. Over the harbour. Over your city.
Maren: So the first thing my new home does is ask me to stop a war. Lovely.
Both princes look at her and wait. Even Tom has stopped polishing. Someone has to move first.
@choice "Take Mabon's offered hand" id:c1_mabon goto:.sideMabon
@choice "Sit down beside Ryan" id:c1_ryan goto:.sideRyan
@choice "Stay at the counter with Tom" id:c1_tom goto:.sideTom
@choice "Make them both sit and talk like people" id:c1_table goto:.sideTable
@stop

== sideMabon
@character Mabon appearance:smile
His hand is warm as a summer afternoon. Somewhere a harp begins to play, though there is no harp in the room.
Mabon: You see, cousin? Some people still know where the light is.
@SetStat HonorOfTheSeelie value:1
@SetRelationships Mabon_love value:1
@Goto .chapterEnd

== sideRyan
@character Ryan appearance:smile
Ryan pulls out a chair for her without a word. Up close he smells of wet earth and night-blooming roses.
Ryan: Brave. Or curious. I can work with either.
@SetStat HonorOfTheUnseelie value:1
@SetRelationships Ryan_love value:1
@Goto .chapterEnd

== sideTom
@character Tom appearance:smile pos:0.5
Maren stays on her stool. Tom nods, as if she had passed a test nobody told her about.
Tom: Agnes always said the counter is the one place in Saltmere that belongs to no court. Clever girl.
@SetStat Tactics value:1
@SetRelationships Tom_friendship value:1
@hide Tom
@Goto .chapterEnd

== sideTable
Maren pulls two chairs out from the nearest table and points at them until both princes, astonished, sit down.
Ryan: Nobody has told me to sit since I was seven.
Mabon: Nobody has ever told me.
Tom sets down two more glasses of moonlight, and for the first time in four hundred years the princes of Saltmere share a table.
@SetStat RespectOfTheCourts value:2
@Goto .chapterEnd

== chapterEnd
@hide Mabon
@hide Ryan
@character Tom appearance:default pos:0.5
Tom: Three nights to the new moon. Find the key, Maren. The bell chose you, and it doesn't choose twice.
Maren: I came here to sell a flat. Quietly.
Tom: Saltmere has never done anything quietly. It has only ever been polite about it.
Maren: Where do I even start?
Tom: Where Agnes would have. Ask Terry. That boy can find anything in this city, when he has a mind to.
@hide Tom
@background Harbour
@music story
Outside, the rain has stopped. The harbour lies flat and silver under a thin slice of moon.
@character Maren pos:0.5
@ShowEmotion Maren.neutral
@sound bell
And high in the tower, where nobody lives and nobody has a key, the bell rings once more.
@ShowEmotion Maren.surprised
Maren: Three nights. All right, Grandmother. Let's find your key.
@stopMusic
@showUI FinishMenu
@stop
