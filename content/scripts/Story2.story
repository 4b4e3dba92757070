// The Thirteenth Bell, chapter three: the night of the new moon; who rings the bell, and for whom, decides the harbour's future.
@set askedSister=false
@background Bar time:0
@music story
@ShowChapterTitle "Chapter Three. The New Moon"
Two nights later, on the night of the new moon, the bar is full and nobody is drinking.
The Seelie in gold and the Unseelie in thorns sit on opposite sides of the room, trying very hard not to look at each other.
@hideUI ChapterTitle
@character Tom appearance:angry pos:0.5
Tom: The thirteenth stroke comes at half past midnight. If the bell is silent after that, I can't promise anyone's safety. Not even mine.
Maren: I know who has the key, Tom. I just don't know why.
@character Tom appearance:default
Tom: Then you'd better ask him. He's in the tower, and has been since dusk. Barnacle is sitting at the foot of the stairs like a jailer.
Through the window Maren can see a lantern waiting in the alley. Hunter cannot come in. He has come anyway.
Tom pours her a glass of moonlight and pushes it across without a word. His hand, she notices, is shaking.
@hide Tom
A Seelie herald rises, unrolls a scroll of light, and reads out in a voice like a struck glass where the bell-keeper's heir stands with both courts.
@ShowStatNotification RespectOfTheCourts value:{RespectOfTheCourts} if:"RespectOfTheCourts>0"
Nobody laughs. Here and there in the shadows, a few of the Unseelie even nod.
@hideUI StatsNotification

@background BellTower
@Gosub .bellHum
The tower stairs wind up through the dark, slick with sea damp. At the top, under the great bronze bell, Terry sits hugging his knees.
@character Terry appearance:angry pos:0.5
Terry: Don't come any closer. I'll throw it in the sea. I mean it.
Maren: No, you don't. You've been holding on to it for a month. Why, Terry?
Terry: Because whoever rings the thirteenth bell can ask the courts for one thing. Anything at all. That's the law.
@character Terry appearance:default
Terry: My sister went under the hill when I was six. She went out dancing and didn't come home. I want her back. That's all I want.
Maren: Terry... why didn't you just tell someone?
Terry: Tell who? The courts took her. Tom pours their drinks. Hunter can't even see them.
Terry: Agnes said she'd ask for her one day. Then she died.
@choice "Kneel down and promise to help him" id:c3_gentle goto:.gentle
@choice "Tell him he's gambling with the whole city" id:c3_hard goto:.hard
@choice "Let Barnacle go to him" id:c3_cat goto:.catHelps if:"barnacle_mascot>=2"
@stop

== gentle
Maren kneels on the cold stone in front of him, close enough to touch, and does not touch him.
Maren: I can't promise the courts will listen. I can promise I'll ask. You don't have to do this alone any more.
@SetRelationships Terry_friendship value:1
@SetStat RespectOfTheCourts value:1
@Goto .keyGiven

== hard
Maren: If that bell doesn't ring tonight, the courts go to war over this harbour. Tom's bar. Hunter's quay. Your sister's street. All of it.
@character Terry appearance:angry
Terry: You think I don't know that? I've known it every night for a month.
@SetStat Tactics value:1
@Goto .keyGiven

== catHelps
Barnacle pads past her up the last steps, climbs into Terry's lap without asking, and begins to purr like a small engine.
Terry laughs in spite of himself, a wet, cracked sound, and buries his fingers in the cat's fur.
@SetMascot barnacle_mascot value:1
@SetStat Intuition value:1
@SetRelationships Terry_friendship value:1
@Goto .keyGiven

== keyGiven
@character Terry appearance:default
Terry opens his fist. The key is iron and old brass, and warm, as if it had a heartbeat of its own.
@ShowItem Keys
Terry: It never worked for me anyway. I tried every night. It only turns for the keeper.
Terry: I told you about the chalk, didn't I? I think I wanted somebody to catch me.
Maren: Thank you, Terry.
Terry: Don't thank me. Just ring the stupid thing.
@hide Terry
Voices are coming up the stairs, gold and thorn together. Maren has the key, a quarter of an hour, and one chance to look as if she belongs here.
@character Maren pos:0.5
@OpenWardrobe c3_gowns
@ShowEmotion Maren.neutral
Her reflection in the bronze curve of the bell looks back at her like a stranger who knows exactly what she is doing.
Maren: Grandmother, if you're listening, now would be a very good time to help.
@hide Maren
@music court
@character Mabon appearance:default pos:0.3
@character Ryan appearance:default pos:0.7
The two princes reach the top of the stairs at the same moment and stop, each pretending he had meant to let the other go first.
Mabon: Keeper. The stroke is yours to ring. Ring it in the name of the light, and the harbour will never be cold again.
Ryan: Ring it in the name of the night, and nothing will ever hunt in it again. Your choice. It always was.
Below them both courts crowd the stairwell, gold on one side and thorn on the other, every face turned up towards her.
Maren: No pressure, then.
Terry says nothing. He only watches her from the shadow of the bell with his sister's name written all over his face.
@choice "Ring the bell in Mabon's name" id:c3_mabon goto:.ringMabon
@choice "Ring the bell in Ryan's name" id:c3_ryan goto:.ringRyan
@choice "Ring it for the harbour and ask for nothing" id:c3_nothing goto:.ringNothing
@choice "Ring it and ask the courts for Terry's sister" id:c3_sister goto:.ringSister set:"askedSister=true"
@stop

== ringMabon
@character Mabon appearance:smile
Mabon's smile could light the harbour on its own. Ryan inclines his head, and says nothing at all.
Mabon: The light thanks you, keeper. So do I.
@SetStat HonorOfTheSeelie value:2
@SetRelationships Mabon_love value:1
@Goto .strike

== ringRyan
@character Ryan appearance:smile
Ryan's eyes go wide and dark, and just for a moment he looks as young as Terry. Mabon stares at the ceiling as if it had insulted him.
Ryan: Then the night owes you. It does not forget its debts.
@SetStat HonorOfTheUnseelie value:2
@SetRelationships Ryan_love value:1
@Goto .strike

== ringNothing
Maren: Not for the light, not for the night. For the harbour, and for everyone in it who never asked to be part of your quarrel.
@character Mabon appearance:angry
@character Ryan appearance:angry
Both princes look offended, in exactly the same way, and that is the first thing they have agreed on all night.
Ryan: She's right, you know.
Mabon: I know. It's unbearable.
@SetStat RespectOfTheCourts value:1
@Goto .strike

== ringSister
Terry's head comes up. He does not seem to breathe.
Maren: I'll ring it for the harbour. And when it's rung, the keeper asks for a girl who went dancing under the hill and never came home.
@character Mabon appearance:default
@character Ryan appearance:default
Mabon: That is an old debt. Older than the truce.
Ryan: Then it is high time somebody paid it.
@SetStat RespectOfTheCourts value:2
@SetRelationships Terry_friendship value:2
@Goto .strike

== strike
Maren sets the key in the lock at the foot of the bell. It turns for her as easily as if it had been waiting.
The bronze is cold under her hand, then warm, then humming like a living thing.
@Gosub .bellHum
The thirteenth stroke rolls out over Saltmere, over the drowned streets and the sleeping roofs, further than any sound should go.
@if Tactics+Intuition>=4
She counts the echoes as they come back from the water, and knows without being told that the bell has heard her.
@endIf
@Goto .endKeeper if:"RespectOfTheCourts>=4"
@Goto .endSeelie if:"HonorOfTheSeelie>HonorOfTheUnseelie"
@Goto .endUnseelie if:"HonorOfTheUnseelie>HonorOfTheSeelie"
@Goto .endHarbour

== bellHum
@sound bell
@wait 1
@return

== sisterPromise
As for Terry's sister, both courts give their word to search under every hill until she is found. From a court, that is not nothing.
@return

== endKeeper
@character Mabon appearance:smile pos:0.3
@character Ryan appearance:smile pos:0.7
For a long moment nobody moves. Then Mabon bows, and Ryan bows, and below them both courts bow with them, gold and thorn together.
Mabon: Keeper. The truce is renewed for a hundred years. I confess I am relieved.
Ryan: A hundred more years of my cousin's company. I'll survive it, if you come and visit.
Somewhere in the city a child sits up in bed, listening, and does not know why she is smiling.
@if askedSister
Out of the dark stairwell comes a girl in a dancing dress twenty years out of fashion, blinking as though she has only just woken up.
Terry makes a sound Maren will remember for the rest of her life, and runs to her.
@endIf
@ShowPlate "Ending. The Keeper of the Bell." source:Exclamation
Below in the bar, Tom raises a glass of moonlight to the ceiling, and the whole harbour seems to raise one with him.
@Goto .romance

== endSeelie
@character Mabon appearance:smile pos:0.5
The bell's voice turns to gold as it fades. Sunlight, impossible at midnight, spills down the tower stairs.
Maren: It's beautiful. I hope it was right.
Mabon: You rang it for the light. The harbour's days are ours now, and its nights a little less dark than before.
Far below, under the hill, the Unseelie draw back. Maren feels it like a door closing in another room.
@Gosub .sisterPromise if:"askedSister"
@ShowPlate "Ending. The Golden Tide." source:Exclamation
Ryan is nowhere to be seen. A single black rose lies on the step where he stood.
@Goto .romance

== endUnseelie
@character Ryan appearance:smile pos:0.5
The bell's voice deepens as it fades, until it sounds like the sea moving in the dark.
Maren: It's beautiful, in its way. I hope I chose well.
Ryan: You rang it for the night. I won't pretend I'm not glad. My people will keep your harbour's dark safe, safer than anyone ever has.
The golden light in the stairwell thins and goes out. Mabon's court has gone home early, and it is sulking.
@Gosub .sisterPromise if:"askedSister"
@ShowPlate "Ending. The Thorned Night." source:Exclamation
On the step where Mabon stood lies one golden leaf, already curling at the edges.
@Goto .romance

== endHarbour
@character Tom appearance:default pos:0.5
The bell rings true, but thin, like a voice that has been crying. The truce will hold for a month. Perhaps.
Maren: A month. Then next month I'll just have to ring it better.
Tom has climbed all the way up at last, out of breath and trying not to show it.
Tom: It's a start, love. Agnes's first stroke sounded like a cat in a bucket. She got better. So will you.
@Gosub .sisterPromise if:"askedSister"
@ShowPlate "Ending. A Keeper in Training." source:Exclamation
Mabon and Ryan leave by separate stairs, each promising to be back at the next new moon to see what she is made of.
@Goto .romance

== romance
@hideUI Plate
@hide Mabon
@hide Ryan
@hide Tom
@Goto .romMabon if:"Mabon_love>=2&&Mabon_love>=Ryan_love&&Mabon_love>=Hunter_love"
@Goto .romRyan if:"Ryan_love>=2&&Ryan_love>=Hunter_love"
@Goto .romHunter if:"Hunter_love>=2"
@Goto .romFriends

== romMabon
@character Mabon appearance:smile pos:0.5
When the others have gone, Mabon finds her at the top of the stairs, his circlet a little crooked.
Mabon: I have been in love perhaps three hundred times. I should like to do it properly, just once. With you, if you'll allow it.
Maren laughs, and lets him take her hand, and this time the harp that plays from nowhere sounds almost shy.
@hide Mabon
@Goto .closing

== romRyan
@character Ryan appearance:smile pos:0.5
Ryan waits until the tower is empty, then offers her a black rose with every thorn carefully removed.
Ryan: It took me an hour. They fought me the whole way. I thought you should have one that doesn't bite.
Maren tucks it behind her ear, and for once the Unseelie prince has nothing clever to say.
@hide Ryan
@Goto .closing

== romHunter
@character Hunter appearance:smile pos:0.5
At the foot of the tower Hunter is waiting with his lantern, soaked to the skin, as if he had been there all night. He has.
Hunter: I couldn't hear the bell. Not the thirteenth. But I saw the light in the windows and I knew you'd done it.
Maren: You waited in the rain for four hours?
Hunter: I'm a watchman. It's the one thing I'm good at. I'd like to keep watching, if you'll let me. Out of the rain, for a change.
@hide Hunter
@Goto .closing

== romFriends
@character Terry appearance:smile pos:0.5
Terry walks her down the stairs, talking the whole way, and does not once let go of her sleeve.
Terry: Tom says I can work for the keeper now. Carry messages. Find things. Very reasonable rates, for you.
At the bottom Tom is waiting with three glasses of moonlight and, for Barnacle, a saucer.
@hide Terry
@Goto .closing

== closing
@background Harbour
@music story
Much later, Maren walks home along the harbour wall with the key on a string round her neck, beside Grandmother's locket.
Behind her the tower stands dark again, keeping its secret until the next new moon.
The rain starts again, softly, as if Saltmere wanted to be sure she had really come home.
@character Maren pos:0.5
@ShowEmotion Maren.smile
@if barnacle_mascot>=2
A grey cat with a torn ear follows at a respectful distance, pretending he simply happens to be going the same way.
@endIf
@ShowPlate "The Thirteenth Bell is complete. Replay a chapter to find another ending." source:None
Maren: Keeper of the thirteenth bell. Grandmother, you could have just left me a teapot.
@hideUI Plate
@stopMusic
@showUI FinishMenu
@stop
