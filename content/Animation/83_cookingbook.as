// The cooking book: the table with the open book, its eight tabs on the
// right page's edge, "prev", "next" and "back"; the pages (title pages with
// the owner's portrait and the restaurant's badge, recipe pages with the
// dish, its name and the ingredient column, item pages with five items) and
// what is put on them. The pages are drawn into the page-turn sheets, so
// each page's "_show" starts fully drawn. Page origin: the paper's middle.

// The book lies turned by -11.6 degrees about the right page's middle,
// 184 right of and 8 above the screen's middle.
const float BOOK_ANGLE = -11.6f;
const float BOOK_COS = 0.97958f;
const float BOOK_SIN = -0.20108f;

int BookX(float x, float y)
{
    return int(184.0f + x * BOOK_COS - y * BOOK_SIN);
}

int BookY(float x, float y)
{
    return int(-8.0f + y * BOOK_COS + x * BOOK_SIN);
}

// Page parts share one time line: "_show" drawn at once, "_idle", "_hide" fading.
void BookPageParts(CResourceReader@ r)
{
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_idle", 300, 1300, -1);
    r.AddNamedPart("_hide", 1300, 1600, 1);
    r.AddNamedPart("all", 0, 1300, -1);
}

void BookFade(CResourceReader@ r)
{
    r.AddOpaque(255, HOLD, 1300);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
}

void BookSprite(CResourceReader@ r, const string &in name, int image, int x, int y, int layer)
{
    Sprite(r, name, image, 0, 0, x, y, layer, 1600);
    BookFade(r);
}

void BookLabel(CResourceReader@ r, const string &in name, int layout, int x, int y, int layer, int red, int green, int blue)
{
    Label(r, name, layout, x, y, layer, 1600, red, green, blue);
    BookFade(r);
}

void BookPlace(CResourceReader@ r, const string &in name, int x, int y, int layer)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(IMG_NONE, 1600);
    r.AddOffset(x, y, HOLD, 1600);
    r.AddLayer(layer, 1600);
}

// A page: its paper, its number at the foot.
void BookPage(CResourceReader@ r, const string &in name, bool left)
{
    r.CreateAnimationData(name);
    BookPageParts(r);
    BookSprite(r, "_paper", left ? IMG_BOOK_PAGE_LEFT : IMG_BOOK_PAGE_RIGHT, 0, 0, 0);
    BookLabel(r, "_number", TXT_CARD_TAB, 0, 222, 3, HINT_R, HINT_G, HINT_B);
}

// The owner of a chapter in an oval frame: head and shoulders (200 x 267)
// shown at 144 x 192.
void BookPortrait(CResourceReader@ r, const string &in name, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 1000, -1);
    Sprite(r, "_frame", IMG_BOOK_FRAME, 200, 250, 0, 0, 1, 1000);
    Sprite(r, "_owner", image, 200, 267, 0, 4, 2, 1000);
    r.AddZoom(72, 72, HOLD, 1000);
}

// A restaurant's badge in its colour, with its name beneath.
void BookBadge(CResourceReader@ r, const string &in name, int red, int green, int blue)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 1000, -1);
    Sprite(r, "_badge", IMG_BOOK_BADGE, 220, 220, 0, 0, 1, 1000);
    r.AddBlendMode(2, 1000);
    r.AddColor(255, red, green, blue, HOLD, 1000);
    Label(r, "_text", TXT_PHRASE, 0, 150, 2, 1000, INK_R, INK_G, INK_B);
}

// Tab n on the right page's edge, in its chapter's colour: "_leave" and
// "_up" rest, "_over" peeks out, "_down" (the chapter on display) stands out.
void BookTab(CResourceReader@ r, int n, int red, int green, int blue)
{
    r.CreateAnimationData("zakladka_" + n);
    // Each look holds until the next is played.
    r.AddNamedPart("_leave", 0, 100, -1);
    r.AddNamedPart("_over", 100, 200, -1);
    r.AddNamedPart("_down", 200, 300, -1);
    r.AddNamedPart("_up", 300, 400, -1);
    r.AddNamedPart("all", 0, 100, -1);
    r.CreateSpriteObjectData("_tab");
    r.AddSpriteIDResource(IMG_BOOK_TAB, 400);
    r.AddHotspot(5000, 5000, HOLD, 400);
    r.AddLayer(3, 400);
    r.AddRotate(BOOK_ANGLE, HOLD, 400);
    r.AddBlendMode(2, 400);
    r.AddOffset(0, 0, HOLD, 100);
    r.AddOffset(4, -1, HOLD, 100);
    r.AddOffset(12, -2, HOLD, 100);
    r.AddOffset(0, 0, HOLD, 100);
    r.AddColor(255, red, green, blue, HOLD, 100);
    r.AddColor(255, (red + 255) / 2, (green + 255) / 2, (blue + 255) / 2, HOLD, 100);
    r.AddColor(255, red, green, blue, HOLD, 100);
    r.AddColor(255, red, green, blue, HOLD, 100);
}

void CookingBookContent(CResourceReader@ r)
{
    r.CreateModule("cookingbook");

    // The screen: the table with the open book; the sheets lie on layers 5 and 6.
    r.CreateAnimationData("cookingbook");
    ScreenParts(r);
    Sprite(r, "_background", IMG_BOOK_TABLE, 800, 600, 0, 0, 0, 1800);
    for (int n = 1; n <= 8; ++n)
    {
        const float along = -196.0f + 56.0f * (n - 1);
        const int x = BookX(161.0f, along);
        const int y = BookY(161.0f, along);
        Place(r, "_zakladka_" + n, "cookingbook", "zakladka_" + n, x, y, 3);
        Place(r, "_item_but" + n, "cookingbook", "tab_button", BookX(170.0f, along), y, 31);
    }
    Place(r, "_item_prev", "trofyroom", "arrow", -340, 255, 30);
    Place(r, "_item_next", "trofyroom", "arrow_right", 345, 255, 30);
    ButtonPlace(r, "back", "dialog_button", -300, -262, 30, 1800);

    // The tabs, and the hit area over each tab's free end.
    BookTab(r, 1, 214, 64, 47);
    BookTab(r, 2, 77, 126, 168);
    BookTab(r, 3, 200, 117, 51);
    BookTab(r, 4, 150, 88, 42);
    BookTab(r, 5, 60, 130, 60);
    BookTab(r, 6, 122, 139, 58);
    BookTab(r, 7, 224, 176, 64);
    BookTab(r, 8, 205, 196, 176);
    r.CreateAnimationData("tab_button");
    r.AddNamedPart("_up", 0, 100, 1);
    r.AddNamedPart("_over", 100, 200, 1);
    r.AddNamedPart("_down", 200, 300, 1);
    r.AddNamedPart("_leave", 300, 400, 1);
    r.AddNamedPart("_disabled", 400, 500, 1);
    r.AddNamedPart("all", 0, 500, 1);
    r.CreateSpriteObjectData("_bg");
    r.AddSpriteIDResource(IMG_BOOK_TAB, 500);
    r.AddHotspot(5000, 5000, HOLD, 500);
    r.AddLayer(1, 500);
    r.AddZoom(60, 100, HOLD, 500);
    r.AddOpaque(0, HOLD, 500);

    // Title pages: the owner on the left, the restaurant's badge on the right.
    BookPage(r, "titul_2", true);
    BookPlace(r, "_recept_place", 0, -20, 1);
    BookPage(r, "titul_1", false);
    BookPlace(r, "_logo_place", 0, -40, 1);

    // Recipe pages: the dish and its name over the first ingredients on the
    // left, the other ingredients on the right; the column place stands at
    // the paper's top-left corner.
    BookPage(r, "page_2", true);
    BookLabel(r, "_recept_name", TXT_INGREDIENT, 0, -178, 3, TITLE_R, TITLE_G, TITLE_B);
    BookPlace(r, "_recept_place", 0, -80, 2);
    BookPlace(r, "_column_place", -149, -242, 2);
    BookPage(r, "page_1", false);
    BookPlace(r, "_recept_place", 0, -10, 2);
    BookPlace(r, "_column_place", -149, -242, 2);

    // Item pages: five items, each picture with its name beside it.
    for (int side = 1; side <= 2; ++side)
    {
        BookPage(r, "page_items_" + side, side == 2);
        BookLabel(r, "_caption", TXT_INGREDIENT, 0, -196, 3, TITLE_R, TITLE_G, TITLE_B);
        for (int i = 1; i <= 5; ++i)
        {
            const int y = -140 + 70 * (i - 1);
            BookPlace(r, "_item_" + i, -78, y, 2);
            BookLabel(r, "_text_" + i, TXT_CARD_LINE, -40, y, 3, INK_R, INK_G, INK_B);
        }
    }

    // What is put on the pages.
    BookPortrait(r, "joe", IMG_BOOK_OWNER_1);
    BookPortrait(r, "oneel", IMG_BOOK_OWNER_1 + 1);
    BookPortrait(r, "gonzales", IMG_BOOK_OWNER_1 + 2);
    BookPortrait(r, "rakorshi", IMG_BOOK_OWNER_1 + 3);
    BookPortrait(r, "akira", IMG_BOOK_OWNER_1 + 4);
    BookPortrait(r, "vincent", IMG_BOOK_OWNER_1 + 5);
    BookPortrait(r, "lili", IMG_BOOK_OWNER_1 + 6);
    BookBadge(r, "joe_logo", 214, 64, 47);
    BookBadge(r, "oneel_logo", 77, 126, 168);
    BookBadge(r, "gonzales_logo", 200, 117, 51);
    BookBadge(r, "rakorshi_logo", 150, 88, 42);
    BookBadge(r, "akira_logo", 60, 130, 60);
    BookBadge(r, "vincent_logo", 122, 139, 58);
    BookBadge(r, "lili_logo", 224, 176, 64);
    r.CreateAnimationData("znak");
    r.AddNamedPart("all", 0, 1000, -1);
    Sprite(r, "_sign", IMG_BOOK_ZNAK, 160, 160, 0, 0, 2, 1000);
    r.CreateAnimationData("cook_item");
    r.AddNamedPart("all", 0, 1000, -1);
    Label(r, "_text", TXT_CARD_LINE, 0, 0, 3, 1000, INK_R, INK_G, INK_B);

    // The hint of the items tab, beside the map's hint card.
    r.CreateModule("ProgressMap");
    MapCard(r, "hint_2", IMG_MAP_HINT, -14, 0);
}
