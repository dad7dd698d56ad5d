// The "interfaces" module: the items of buttons and other controls.

void Interfaces(CResourceReader@ r)
{
    r.CreateModule("interfaces");

    // The items of the menu buttons and of the smaller dialog buttons.
    ButtonItem(r, "button", IMG_BUTTON_UP, IMG_BUTTON_OVER, IMG_BUTTON_DOWN, IMG_BUTTON_DISABLED);
    ButtonItem(r, "dialog_button", IMG_DIALOG_UP, IMG_DIALOG_OVER, IMG_DIALOG_DOWN, IMG_DIALOG_DISABLED);

    // Check box item: a box per combination of state and check mark.
    r.CreateAnimationData("checkbox");
    r.AddNamedPart("_up", 0, 100, 1);
    r.AddNamedPart("_checked", 0, 100, 1);
    r.AddNamedPart("_unchecked", 100, 200, 1);
    r.AddNamedPart("_over_checked", 200, 300, 1);
    r.AddNamedPart("_over_unchecked", 300, 400, 1);
    r.AddNamedPart("_disabled_checked", 400, 500, 1);
    r.AddNamedPart("_disabled_unchecked", 500, 600, 1);
    r.CreateSpriteObjectData("_box");
    r.AddSpriteIDResource(IMG_CHECK_ON, 100);
    r.AddSpriteIDResource(IMG_CHECK_OFF, 100);
    r.AddSpriteIDResource(IMG_CHECK_ON, 100);
    r.AddSpriteIDResource(IMG_CHECK_OFF, 100);
    r.AddSpriteIDResource(IMG_CHECK_ON, 100);
    r.AddSpriteIDResource(IMG_CHECK_OFF, 100);
    r.AddHotspot(5000, 5000, HOLD, 600);
    r.AddLayer(1, 600);
    r.AddOpaque(255, HOLD, 400);
    r.AddOpaque(128, HOLD, 200);
    Label(r, "_text", TXT_ROW, 24, 0, 2, 600, INK_R, INK_G, INK_B);

    // Name entry field: the field, its text from the left edge and the
    // blinking text cursor, which starts at the text's left edge.
    r.CreateAnimationData("edit_field");
    r.AddNamedPart("_enabled", 0, 100, 1);
    r.AddNamedPart("_disabled", 100, 200, 1);
    r.AddNamedPart("_up", 0, 100, 1);
    Sprite(r, "_bg", IMG_FIELD, 240, 40, 0, 0, 1, 200);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(128, HOLD, 100);
    Label(r, "_text", TXT_ROW, -108, 0, 2, 200, INK_R, INK_G, INK_B);
    r.CreateSpriteObjectData("_item_cursor");
    r.AddSpriteIDResource(IMG_NONE, 200);
    r.AddOffset(-107, 0, HOLD, 200);
    r.AddLayer(3, 200);
    r.AddSubstAnimation("interfaces", "text_cursor");

    // The text cursor: on for half a second, off for half a second.
    r.CreateAnimationData("text_cursor");
    r.AddNamedPart("all", 0, 1000, -1);
    r.CreateSpriteObjectData("_bar");
    r.AddSpriteIDResource(IMG_TEXT_CURSOR, 1000);
    r.AddHotspot(0, 5000, HOLD, 1000);
    r.AddLayer(0, 1000);
    r.AddOpaque(255, HOLD, 500);
    r.AddOpaque(0, HOLD, 500);

    // One row of a list box: the selected row is highlighted.
    r.CreateAnimationData("list_row");
    r.AddNamedPart("_unselected", 0, 100, 1);
    r.AddNamedPart("_selected", 100, 200, 1);
    Sprite(r, "_bg", IMG_LIST_ROW, 240, 30, 0, 0, 0, 200);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(255, HOLD, 100);
    Label(r, "_text", TXT_ROW, -112, 0, 1, 200, INK_R, INK_G, INK_B);

    // A list box of five rows of 30 pixels: the rows fill its rectangle
    // exactly, so that a click's row is its height over the rectangle.
    r.CreateAnimationData("listbox");
    r.AddNamedPart("_enabled", 0, 100, 1);
    r.AddNamedPart("_disabled", 100, 200, 1);
    r.AddNamedPart("_up", 0, 100, 1);
    for (int i = 1; i <= 5; ++i)
    {
        r.CreateSpriteObjectData("_text_" + i);
        r.AddSpriteIDResource(IMG_NONE, 200);
        r.AddOffset(0, (i - 3) * 30, HOLD, 200);
        r.AddLayer(1, 200);
        r.AddSubstAnimation("interfaces", "list_row");
    }

    // The list's scroll bar: a vertical track with a thumb that runs from
    // its top to its bottom over "all".
    r.CreateAnimationData("scrollbar");
    r.AddNamedPart("all", 0, 1000, 1);
    r.AddNamedPart("_enabled", 0, 1000, 1);
    r.AddNamedPart("_disabled", 0, 1000, 1);
    Sprite(r, "_track", IMG_SCROLL_TRACK, 14, 150, 0, 0, 0, 1000);
    r.CreateSpriteObjectData("_cursor");
    r.AddSpriteIDResource(IMG_NONE, 1000);
    r.AddOffset(0, -55, LINEAR, 1000);
    r.AddOffset(0, 55, HOLD, 0);
    r.AddLayer(1, 1000);
    r.AddSubstAnimation("interfaces", "scroll_thumb");

    r.CreateAnimationData("scroll_thumb");
    r.AddNamedPart("all", 0, 100, 1);
    Sprite(r, "_thumb", IMG_SCROLL_THUMB, 14, 40, 0, 0, 0, 100);

    // A volume slider: a horizontal track with a knob that runs from its
    // left end to its right end over "all".
    r.CreateAnimationData("volume_slider");
    r.AddNamedPart("all", 0, 1000, 1);
    r.AddNamedPart("_enabled", 0, 1000, 1);
    r.AddNamedPart("_disabled", 0, 1000, 1);
    Sprite(r, "_track", IMG_VOLUME_TRACK, 224, 20, 0, 0, 0, 1000);
    r.CreateSpriteObjectData("_cursor");
    r.AddSpriteIDResource(IMG_NONE, 1000);
    r.AddOffset(-100, 0, LINEAR, 1000);
    r.AddOffset(100, 0, HOLD, 0);
    r.AddLayer(1, 1000);
    r.AddSubstAnimation("interfaces", "volume_knob");

    r.CreateAnimationData("volume_knob");
    r.AddNamedPart("all", 0, 100, 1);
    Sprite(r, "_knob", IMG_VOLUME_KNOB, 32, 32, 0, 0, 0, 100);

    // The level screen's layout, "interface", is the kitchen's display
    // (50_kitchen.as).

    // A small show piece: a plate with a sprite, a text, a clipping area, a
    // particle system and a sound.
    r.CreateAnimationData("demo");
    r.AddNamedPart("all", 0, 3000, -1);
    r.AddNamedPart("_intro", 0, 1000, 1);
    Sprite(r, "_plate", IMG_PLATE, 128, 128, 0, 0, 20, 3000);
    r.AddRotate(0.0f, LINEAR, 3000);
    r.AddRotate(360.0f, HOLD, 0);
    r.AddFlip(0, 1500);
    r.AddFlip(1, 1500);
    r.AddSkew(0, 0, HOLD, 3000);
    r.AddParamModifier(1, 1, 2, -5.0f, 5.0f, 800.0f, 1600.0f);
    r.AddCommandSubstAnimation("steam._intro", 500);
    r.AddSubstAnimation("interfaces", "steam");
    Text(r, "_caption", TXT_DEMO, 0, 90, 21, 3000);
    r.AddParamModifier(0, 1, 1, 0.0f, 1.0f, 100.0f, 200.0f);
    r.CreateClippingObjectData("_window");
    r.AddOffset(-64, -64, HOLD, 3000);
    r.AddHotspot(0, 0, HOLD, 3000);
    r.AddLayer(19, 3000);
    r.AddZoom(100, 100, HOLD, 3000);
    r.AddParamModifier(2, 1, 1, 0.0f, 4.0f, 500.0f, 900.0f);
    r.CreateParticleSystem("_sparkle");
    r.AddParticleID(PSI_SPARKLE, 3000);
    r.AddParticleIDSprite(IMG_SPARK, 3000);
    r.AddParticleCommand(PARTICLE_FIRE, 2500);
    r.AddParticleCommand(PARTICLE_STOP, 500);
    r.AddBlendMode(0, 3000);
    r.AddOffset(0, -40, LINEAR, 1500);
    r.AddOffset(0, 40, LINEAR, 1500);
    r.AddLayer(22, 3000);
    r.AddOpaque(255, HOLD, 3000);
    r.AddParamModifier(3, 1, 1, -10.0f, 10.0f, 700.0f, 1200.0f);
    r.CreateSoundObjectData("_ding");
    r.AddSndIDResource(SND_DING, 3000);
    r.AddActionSound(0, 100);
    r.AddActionSound(1, 2900);
    r.AddParamSound(100, 0, 3000);

    // Steam rising from the plate.
    r.CreateAnimationData("steam");
    r.AddNamedPart("_intro", 0, 2000, 1);
    r.AddNamedPart("all", 0, 2000, 1);
    r.CreateParticleSystem("_steam");
    r.AddParticleID(PSI_STEAM, 2000);
    r.AddParticleIDSprite(IMG_SPARK, 2000);
    r.AddParticleCommand(PARTICLE_FIRE, 2000);
    r.AddOffset(0, -30, HOLD, 2000);
    r.AddLayer(23, 2000);

    // The stars of won levels on the progress map, by rank.
    MapFigure(r, "star_bronz", IMG_MAP_STAR_BRONZE, 0, 0, 50);
    MapFigure(r, "star_sriblo", IMG_MAP_STAR_SILVER, 0, 0, 50);
    MapFigure(r, "star_gold", IMG_STAR_GOLD, 0, 0, 50);
}
