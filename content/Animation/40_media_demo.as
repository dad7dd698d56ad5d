// The "media_demo" module: the media players' demonstration.

// A still demonstration of the media players: a plate, a caption, a panel
// seen through a clipping window, sparks inside the window and a ding.
void MediaDemo(CResourceReader@ r)
{
    r.CreateModule("media_demo");

    r.CreateAnimationData("demo");
    r.AddNamedPart("all", 0, 2000, -1);
    Sprite(r, "_plate", IMG_PLATE, 128, 128, 200, 300, 1, 2000);
    r.AddBlendMode(2, 2000);
    Text(r, "_caption", TXT_DEMO, 600, 100, 2, 2000);
    r.CreateClippingObjectData("_window");
    r.AddOffset(400, 250, HOLD, 2000);
    r.AddHotspot(0, 0, HOLD, 2000);
    r.AddZoom(100, 100, HOLD, 2000);
    r.AddLayer(3, 2000);
    Sprite(r, "_panel", IMG_PANEL, 420, 260, 450, 300, 4, 2000);
    r.CreateParticleSystem("_sparkle");
    r.AddParticleID(PSI_SPARKLE, 2000);
    r.AddParticleIDSprite(IMG_SPARK, 2000);
    r.AddParticleCommand(PARTICLE_FIRE, 2000);
    r.AddOffset(450, 300, HOLD, 2000);
    r.AddLayer(5, 2000);
    r.CreateSoundObjectData("_ding");
    r.AddSndIDResource(SND_DING, 2000);
    r.AddActionSound(1, 2000);
}
