// The Thirteenth Bell, chapter two: the search for the key leads through both courts and over the roofs of the drowned quarter.
@set sawFace=false
@background Apartment time:0
@music story
@ShowChapterTitle "Chapter Two. The Drowned Streets"
Morning comes to Saltmere grey and reluctant, as if it had to be talked into it.
Maren wakes on the sofa with the card still in her hand and the taste of moonlight in her mouth.
@hideUI ChapterTitle
Her phone buzzes on the floor.
@ShowPhone "Chalk marks on the tower steps. Fresh ones. Somebody's been up there since Agnes. Also I'm starving. T." mode:Goblin
Maren: I never gave you my number, Terry.
The phone buzzes again almost at once, as if it had heard her.
@ShowPhone "Finder of lost things, remember? Harbour wall, one hour. Bring buns." mode:Goblin
@hideUI Phone
@choice "Reply that the buns are on her" id:c2_buns do:"@SetRelationships Terry_friendship value:1"
@choice "Reply that a finder of lost things can find his own buns" id:c2_spoon do:"@SetStat Tactics value:1"
@stop
Somewhere below, a kettle whistles in the chandler's shop. By daylight Saltmere looks almost ordinary.
Almost. Three gulls on the roof opposite are watching her window, and gulls do not usually take turns.
Three nights to the new moon, and a key to find in a city that hides things for a living. Maren opens Grandmother's wardrobe.
@character Maren pos:0.5
@OpenWardrobe
@ShowEmotion Maren.smile
Maren: Right. Let's go and be nosy.
@hide Maren

@background Harbour
Terry is not at the harbour wall. Hunter is, with two cups of something steaming and the face of a man who has not slept.
@character Hunter appearance:default pos:0.5
Hunter: Terry sent word he's been held up, and asked me to come in his place. Terry asks a lot of things. This one I didn't mind.
Hunter: I brought you something. My father's chart of the old town, from before the sea came in.
@ShowImage Rock
The chart shows streets that no longer exist, lanes and squares drawn in brown ink, now under twelve fathoms of grey water.
Hunter: See the tower? It stood in the middle of a market square once. Now it's the only thing left above the tide.
Hunter: My father drew this the year the sea took the old town. He used to say the bells kept ringing under the water for a week.
Maren: Did you believe him?
Hunter: I was six. I believed everything. Now I'm a watchman, and some nights I still hear them.
Hunter: Whoever took the key knows the drowned lanes. There's a way in at low water, if you don't mind wet feet.
By the time Maren looks up from the chart, Barnacle is sitting on it, exactly on top of the tower.
@choice "Buy Barnacle a herring from the stall" id:c2_herring do:"@SetMascot barnacle_mascot value:1"
@choice "Ask Hunter to walk you along the wall" id:c2_walk goto:.walkHunter
@choice "Ask Hunter what he saw the night Agnes died" id:c2_askHunter goto:.askHunter
@stop
Barnacle accepts the herring as tribute rather than a gift, and settles on Maren's boots to eat it.
@character Hunter appearance:smile
Hunter: He's never done that for anyone. Not even for Agnes. I think you've been adopted.
Hunter: Good. He'll keep an eye on you. Somebody should.
@Goto .courts

== walkHunter
They walk the length of the harbour wall while the tide goes out, and Hunter names every boat they pass, and who sank it, and who fished it up again.
@character Hunter appearance:smile
Hunter: Sorry. Nobody ever asks me to walk anywhere. They ask me to go away, mostly.
Maren: I like the boats. And I like the way you talk about them.
@SetRelationships Hunter_love value:1
@ShowPlate "Hunter will remember this walk." source:Relationships
Hunter looks at the sea for a while as though it had said something surprising.
@hideUI Plate
@Goto .courts

== askHunter
@character Hunter appearance:angry
Hunter: The night Agnes died I saw someone on the tower stairs. Small. Quick. A cap pulled down low.
Hunter: I shouted. Whoever it was went up the wall like a gull. I told myself it was a child playing dares.
Maren: And now?
Hunter: Now I think I should have run faster.
Hunter: If it was a child, Maren, then it's a child in a great deal of trouble.
@SetStat Tactics value:1
@SetRelationships Hunter_friendship value:1
@Goto .courts

== courts
@hide Hunter
Two messengers find her before noon. One is a moth the size of a dove, dusted with gold. The other is a crow with a thorn in its beak.
Both courts want to see her. Both insist on today.
Maren: Of course they do.
Maren: I can't be in two places at once.
Tom told her last night that in Saltmere, with enough nerve and the right price, a person can be almost anywhere.
@choice "Follow the moth to the Seelie Court" id:c2_seelie goto:.seelie
@choice "Follow the crow to the Unseelie Court" id:c2_unseelie goto:.unseelie
@choice "Buy a door-charm from Tom and visit both" id:c2_both goto:.bothCourts
@stop

== seelie
@background SeelieCourt
@music court
The moth leads her through a crack in a garden wall, and suddenly it is high summer. Light falls like honey through leaves of beaten gold.
@character Mabon appearance:smile pos:0.5
Mabon: You came! I told them you would. Nobody believed me, which is very restful, because now I get to be right.
Mabon: But you cannot walk my court looking like a drowned mortal. Allow me. A small glamour, for your comfort and for my pride.
@OpenWardrobe c2_glamour
@SetStat HonorOfTheSeelie value:1
Mabon: There. Now listen. The key was taken on the night Agnes died, and none of my people took it. I would know.
Mabon: I would know, because I went looking for it myself.
Courtiers drift past like dandelion seeds. Every one of them looks at Maren, and every one of them pretends not to.
@choice "Accept his invitation to dance" id:c2_dance goto:.dance
@choice "Ask what the truce costs his people" id:c2_cost goto:.cost
@stop

== dance
Maren: I don't dance.
Mabon: Nobody dances at first. Then the music decides.
He dances as though the floor had been invented for him. For a whole song Maren forgets there is a harbour, or rain, or a key.
@SetRelationships Mabon_love value:2
@SetStat HonorOfTheSeelie value:1
Mabon: You're smiling. Good. I should very much like to see that again, bell-keeper.
@Goto .dusk

== cost
@character Mabon appearance:default
Mabon: What it costs? Every new moon we give the harbour's nights to my cousin's folk, and they give us its days. It chafes.
Mabon: But your grandmother made it hold for fifty years. Nobody drowned, nobody was stolen. I never knew how much I valued boredom until she died.
@SetStat RespectOfTheCourts value:1
@SetStat Intuition value:1
@Goto .dusk

== unseelie
@background UnseelieCourt
@music court
The crow leads her into a cellar under the old customs house, and down again, until the stairs are roots and the ceiling is a night sky she has never seen.
@character Ryan appearance:default pos:0.5
Ryan: You chose the crow. My cousin will sulk for a century. Thank you.
Ryan: You'll want a glamour down here. Mortal eyes don't like my court, and my court returns the feeling.
@OpenWardrobe c2_glamour
@SetStat HonorOfTheUnseelie value:1
Ryan: Better. Now, the key. None of mine took it. Whoever did moved like a harbour rat and smelled of fish and chalk.
Things move in the dark between the roots. None of them comes any closer than Ryan allows.
@choice "Let Ryan show you the thorn garden" id:c2_thorns goto:.thorns
@choice "Offer him a bargain for what he knows" id:c2_bargain goto:.bargain
@stop

== thorns
Roses as black as ink grow between the roots, and each one opens as Ryan passes. They do not open for anyone else.
Maren: Do they bite?
@character Ryan appearance:smile
Ryan: Only liars.
Ryan: They like you. That's rare. They don't like me, and I planted them.
@SetRelationships Ryan_love value:2
@SetStat HonorOfTheUnseelie value:1
@Goto .dusk

== bargain
Maren: A name for a favour. One favour, mine to choose, and nothing to do with my firstborn or my voice.
@character Ryan appearance:smile
Ryan: You've been reading. Agnes would be proud. Very well. There's a boy who runs messages on the quay. Look at his hands.
@SetStat Tactics value:1
@SetStat RespectOfTheCourts value:1
@Goto .dusk

== bothCourts
@background SeelieCourt
@music court
Tom's door-charm is a brass bell no bigger than a thimble. She rings it once, and the garden wall opens onto golden summer.
The charm grows warm in her palm, and suddenly the price Tom asked for it seems very small.
@character Mabon appearance:smile pos:0.5
Mabon: You came in through a door I did not open. How rude. How marvellous. Here, a glamour, so that my court stares at you for the right reasons.
@OpenWardrobe c2_glamour
Mabon: None of my people took the key. Whoever did had small hands and knew the drowned lanes.
@hide Mabon
She rings the charm again, and summer folds away into a cellar full of roots and starlight.
@background UnseelieCourt
@character Ryan appearance:angry pos:0.5
Ryan: You went to him first. I'll forgive it, since you came at all.
Ryan: Small hands, knows the lanes, smells of fish and chalk. My cousin and I agree on that. Remember the day. It won't happen again.
@SetStat RespectOfTheCourts value:2
@SetStat Intuition value:1
@Goto .dusk

== dusk
@hide Mabon
@hide Ryan
@background Rooftops
@music story
By dusk Maren is up on the roofs of the drowned quarter, following the chalk. The slates are slick with rain.
The city spreads out below her, roofs and chimneys and the black mirror of the harbour. From up here the drowned quarter looks like a bruise under the water.
@character Maren pos:0.5
@ShowEmotion Maren.neutral
Maren: Chalk on the chimneys. An arrow, a bell, another arrow. Somebody has been marking a path.
@if barnacle_mascot>=1
Barnacle is on the ridge beside her as if he had been there all along, with his nose to the chalk.
@endIf
A hooded figure bursts from behind a chimney stack with something bright in one fist and bolts along the ridge.
@ShowEmotion Maren.angry
Maren: Hey! Stop!
The figure reaches the gap between two houses and jumps. Maren has a heartbeat to decide.
@choice "Leap the gap after him" id:c2_leap goto:.leap
@choice "Slide down to the fire ladder and cut him off" id:c2_ladder goto:.ladder
@choice "Call out Terry's name" id:c2_callname goto:.callName if:"Terry_friendship>=1"
@CreateChoiceTimer 8
@hide Maren
Too late. The hooded figure is over the next ridge and gone, and there is nothing on the slates but rain and chalk.
By the chimney lies a cap, soaked and flattened. Maren knows that cap. She has seen it in the alley behind the fish market.
@Goto .afterChase

== leap
@hide Maren
Maren runs and jumps, and for one long moment there is nothing under her but the drowned street and the dark.
She lands hard, rolls, and catches a fistful of hood. It tears away. The face underneath is young and frightened, and she knows it.
@SetStat Tactics value:1
@set sawFace=true
@Goto .afterChase

== ladder
@hide Maren
She slides down the wet slates to the fire ladder, drops two floors and comes out at the end of the alley, just where the runner has to land.
He lands. He sees her. He is quick enough to dodge her, but not quick enough to keep his hood.
@SetStat Intuition value:1
@set sawFace=true
@Goto .afterChase

== callName
@hide Maren
Maren: Terry!
The figure stops dead at the edge of the roof and stands there in the rain, shoulders shaking.
@character Terry appearance:angry pos:0.5
Terry: You weren't supposed to be here. Nobody was supposed to be here.
Then he is over the edge and gone, and Maren cannot tell whether the water on his face was rain.
@SetRelationships Terry_friendship value:2
@set sawFace=true
@hide Terry
@Goto .afterChase

== afterChase
@if sawFace
It was Terry. Terry, with chalk all over his hands and the key clutched in his fist.
@else
She never saw his face. She does not need to.
@endIf
@character Maren pos:0.5
@ShowEmotion Maren.sad
Maren: Terry, you idiot. What have you got yourself into?
Maren: You found me the night the bell rang. You brought me to the door. Why help me look for a key you stole?
Only one person can answer that, and he is somewhere out on the roofs, alone in the rain.
@hide Maren
@background Apartment
@stopMusic
That night she sits by the window with the lamp off and does not sleep.
Near midnight her phone lights up. There is no number, only a small black thorn where the name should be.
@ShowPhone "I know who has your key. So does my cousin. Whoever reaches the boy first decides the new moon. Be quicker than both of us. R." mode:Dragon
Maren: Hold on, Terry. I'm coming.
She sets her alarm for dawn and lies awake anyway, listening to the rain try the door.
@hideUI Phone
@ShowPlate "Two nights until the new moon." source:None
Out in the harbour the bell is silent, and the silence sounds like waiting.
@hideUI Plate
@showUI FinishMenu
@stop
