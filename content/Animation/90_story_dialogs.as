// The story dialogs: the dialog screen (the text panel at the bottom, its
// three buttons, the telephone, the border of a split backdrop and the two
// speech pointers), the persons and the backdrops of the stories.

// How a person of the stories fades in and out and nods, for the picture
// and for its shade alike.
void StoryPersonTracks(CResourceReader@ r)
{
    r.AddOpaque(0, LINEAR, 400);
    r.AddOpaque(255, HOLD, 1000);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
    r.AddOpaque(255, HOLD, 400);
    r.AddZoom(100, 100, HOLD, 1800);
    r.AddZoom(100, 96, LINEAR, 200);
    r.AddZoom(100, 100, LINEAR, 200);
}

// A person of the stories: comes in on "_show", leaves on "_hide", nods on
// "_blink". Over the picture lies its shade ("_dim", the animation name +
// "_dim"): the same picture in black, which the dialog fades in while the
// person is silent, so that the person darkens evenly and keeps the hues of
// skin, hair and clothes. The shade is light (a fourteenth): a silent
// light-skinned person must still look light-skinned, not tan.
void StoryPerson(CResourceReader@ r, const string &in name, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 400, 1);
    r.AddNamedPart("_idle", 400, 1400, 1);
    r.AddNamedPart("_hide", 1400, 1800, 1);
    r.AddNamedPart("_blink", 1800, 2200, 1);
    MapSprite(r, "_person", image, 0, -40, 2, 2200);
    StoryPersonTracks(r);
    r.CreateSpriteObjectData("_dim");
    r.AddSpriteIDResource(IMG_NONE, 2200);
    r.AddOffset(0, -40, HOLD, 2200);
    r.AddLayer(3, 2200);
    StoryPersonTracks(r);
    r.AddSubstAnimation("dialog", name + "_dim");

    r.CreateAnimationData(name + "_dim");
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_hide", 300, 600, 1);
    MapSprite(r, "_shade", image, 0, 0, 0, 600);
    r.AddBlendMode(2, 600);
    r.AddColor(255, 0, 0, 0, HOLD, 600);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(18, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
}

// A backdrop: a full-screen picture.
void StoryBackdrop(CResourceReader@ r, const string &in name, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_idle", 0, 1000, 1);
    r.AddNamedPart("_show", 0, 1000, 1);
    MapSprite(r, "_picture", image, 0, 0, 0, 1000);
}

void StoryDialogs(CResourceReader@ r)
{
    r.CreateModule("dialog");
    r.CreateAnimationData("dialog_screen");
    ScreenParts(r);
    r.CreateSpriteObjectData("_pers_place_left");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(-220, 20, HOLD, 1800);
    r.AddLayer(10, 1800);
    r.CreateSpriteObjectData("_pers_place_right");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(220, 20, HOLD, 1800);
    r.AddLayer(10, 1800);
    // The text panel is opaque: the persons and the backdrop behind it must
    // not show through its paper.
    Sprite(r, "_panel", IMG_DIALOG, 444, 284, 0, 205, 40, 1800);
    r.AddZoom(170, 60, HOLD, 1800);
    FadeWithScreen(r, 255);
    Label(r, "_text", TXT_PHRASE, 0, 172, 42, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    Place(r, "_phone", "dialog", "phone", 0, -180, 41);
    Place(r, "_border", "dialog", "border", 0, 0, 9);
    // The marks of the person who is silent while the other speaks; the
    // person's own shade ("_dim") darkens the picture, these draw nothing.
    Place(r, "_left_blender", "dialog", "pers_shade", -220, -20, 30);
    Place(r, "_right_blender", "dialog", "pers_shade", 220, -20, 30);
    ButtonPlace(r, "skip", "dialog_button", -270, 262, 45, 1800);
    ButtonPlace(r, "ok", "dialog_button", 90, 262, 45, 1800);
    ButtonPlace(r, "next", "dialog_button", 270, 262, 45, 1800);

    // The telephone rings for four seconds, shaking, and is gone at the
    // end of its ring.
    r.CreateAnimationData("phone");
    r.AddNamedPart("_show", 0, 4000, 1);
    r.AddNamedPart("_hide", 4000, 4300, 1);
    MapSprite(r, "_image", IMG_STORY_PHONE, 0, 0, 0, 4300);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 3400);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 300);
    for (int i = 0; i < 8; ++i) {
        r.AddZoom(100, 100, LINEAR, 200);
        r.AddZoom(110, 92, LINEAR, 200);
    }
    r.AddZoom(100, 100, HOLD, 1100);
    // The border between the halves of a split backdrop: a dark seam down
    // the middle of the screen.
    r.CreateAnimationData("border");
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_hide", 300, 600, 1);
    MapSprite(r, "_seam", IMG_SHADE, 0, 0, 0, 600);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(230, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
    r.AddZoom(80, 7600, HOLD, 600);
    r.CreateAnimationData("pers_shade");
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_hide", 300, 600, 1);
    MapSprite(r, "_shade", IMG_NONE, 0, 0, 0, 600);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(200, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);

    r.CreateAnimationData("blender_2");
    r.AddNamedPart("all", 0, 400, 1);
    MapSprite(r, "_whirl", IMG_SPARK, 0, 0, 50, 400);
    r.AddZoom(100, 100, LINEAR, 400);
    r.AddZoom(1200, 1200, HOLD, 0);

    StoryPerson(r, "pers_lili", IMG_LILI);
    StoryPerson(r, "pers_jo", IMG_JO);
    StoryPerson(r, "pers_andy", IMG_PERS_ANDY);
    StoryPerson(r, "pers_enrique", IMG_PERS_ENRIQUE);
    StoryPerson(r, "pers_henry", IMG_PERS_HENRY);
    StoryPerson(r, "pers_henry_2", IMG_PERS_HENRY_2);
    StoryPerson(r, "pers_rakorshi", IMG_PERS_RAKORSHI);
    StoryPerson(r, "pers_akira", IMG_PERS_AKIRA);
    StoryPerson(r, "pers_vinsent", IMG_PERS_VINSENT);
    // Grandpa Henry's living room, where he takes Lili's calls.
    StoryBackdrop(r, "ded_back", IMG_STORY_DED_BACK);

    // The seven restaurants, each backdrop in its module.
    for (int i = 1; i <= 7; ++i) {
        r.CreateModule("back_" + i);
        StoryBackdrop(r, i == 4 ? "bsckground" : "background", IMG_STORY_BACK_1 + i - 1);
    }

    // Lili's own room (the trophy room) behind the story dialogs, beside
    // the room's own layout, with its containers for the trophies she owns.
    r.CreateModule("trofyroom");
    StoryBackdrop(r, "trofy_dialog", IMG_TROFY_ROOM);
    TrofyRoomPlaces(r);
}
