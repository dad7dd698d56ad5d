// The bonus levels: the title that opens them, the lamp that hides the
// kitchen in the search under a hider, the glow around a thrown object, the
// plate the last catch game throws and the banner of the bonus sum. Resource ids are in 00_resources.as
// (IMG_BONUS_*); BonusLevels(r) is called at the end of FillResource.

void BonusLevels(CResourceReader@ r)
{
    // "Bonus round!" on the award banner: grows in, stays, fades away.
    r.CreateModule("main_menu");
    r.CreateAnimationData("bonus_text");
    r.AddNamedPart("all", 0, 2200, 1);
    Picture(r, "_banner", IMG_K_AWARD_BANNER, 0, 0, 5000, 5000, 0, 2200);
    r.AddZoom(20, 20, LINEAR, 250);
    r.AddZoom(120, 120, LINEAR, 150);
    r.AddZoom(120, 120, HOLD, 1800);
    r.AddOpaque(255, HOLD, 1800);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
    Label(r, "_text", TXT_TITLE_BONUS, 0, 0, 3, 2200, TITLE_R, TITLE_G, TITLE_B);
    r.AddOpaque(0, HOLD, 250);
    r.AddOpaque(255, HOLD, 1550);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);

    // The bonus sum paid at the end; the game writes "$" and the sum into
    // "_text".
    r.CreateModule("interfaces");
    r.CreateAnimationData("bonus_text");
    r.AddNamedPart("all", 0, 1800, 1);
    Picture(r, "_banner", IMG_K_AWARD_BANNER, 0, 0, 5000, 5000, 0, 1800);
    r.AddZoom(20, 20, LINEAR, 200);
    r.AddZoom(100, 100, HOLD, 1600);
    r.AddOpaque(255, HOLD, 1400);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
    Label(r, "_text", TXT_TITLE_BONUS, 0, 0, 3, 1800, TITLE_R, TITLE_G, TITLE_B);
    r.AddOpaque(0, HOLD, 200);
    r.AddOpaque(255, HOLD, 1200);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);

    r.CreateModule("bonus");

    // A dark room with one pool of lamp light around the pointer: the
    // picture is drawn at half size and shown doubled, so that it covers the
    // screen wherever the pointer stands.
    r.CreateAnimationData("hider");
    r.AddNamedPart("all", 0, 1000, -1);
    Picture(r, "_lamp", IMG_BONUS_HIDER, 0, 0, 5000, 5000, 0, 1000);
    r.AddZoom(200, 200, HOLD, 1000);

    // The glow around a thrown object of a catch game, so it reads as one to
    // catch and not as one standing in the kitchen: a warm halo with
    // sparkles that breathes while the object flies.
    r.CreateAnimationData("catch_glow");
    r.AddNamedPart("_idle", 0, 600, -1);
    r.AddNamedPart("all", 0, 600, -1);
    Picture(r, "_glow", IMG_CATCH_GLOW, 0, 0, 5000, 5000, 0, 600);
    r.AddZoom(90, 90, LINEAR, 300);
    r.AddZoom(112, 112, LINEAR, 300);
    r.AddZoom(90, 90, HOLD, 0);
    r.AddOpaque(235, LINEAR, 300);
    r.AddOpaque(170, LINEAR, 300);
    r.AddOpaque(235, HOLD, 0);

    // The plate thrown in the last catch game; it spins a little.
    r.CreateAnimationData("bonus_plate");
    r.AddNamedPart("_idle", 0, 800, -1);
    r.AddNamedPart("all", 0, 800, -1);
    Picture(r, "_picture", IMG_BONUS_PLATE, 0, 0, 5000, 5000, 0, 800);
    r.AddZoom(100, 100, LINEAR, 400);
    r.AddZoom(92, 100, LINEAR, 400);
    r.AddZoom(100, 100, HOLD, 0);
}

