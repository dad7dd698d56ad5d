/*
 * Tests DistortionMesh, a grid of nodes that Render draws as one textured quad per cell through
 * the recording engine fixture. The tests cover its defaults, how a texture rectangle spreads the
 * nodes and sets their texture coordinates, the order and corners of the quads drawn, culling of
 * folded cells, and the three displacement references. They also cover the handling of nodes
 * outside the grid, grids too small to form a cell, and copying. Quads are checked only after a
 * Gfx_BeginScene / Gfx_EndScene pair.
 */
#include "framework/media/DistortionMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/ScopedEngine.h"

namespace {

using DistortionMeshTest = RecordingEngineTest;

// A new mesh has white opaque nodes at depth 0.5 and blends with alpha and depth writes.
TEST_F(DistortionMeshTest, NewMeshNodesAndBlend)
{
    DistortionMesh mesh(3, 2);
    EXPECT_EQ(mesh.GetCols(), 3);
    EXPECT_EQ(mesh.GetRows(), 2);
    EXPECT_EQ(mesh.GetBlendMode(), BLEND_ALPHABLEND | BLEND_ZWRITE);
    EXPECT_FLOAT_EQ(mesh.GetZ(2, 1), 0.5f);
    EXPECT_EQ(mesh.GetColor(2, 1), 0xFFFFFFFFu);
}

TEST_F(DistortionMeshTest, TextureRectLaysOutTheGridAndItsCoordinates)
{
    const EngTexture tex = engine.Texture_Create(200, 100);
    DistortionMesh mesh(3, 3);
    mesh.SetTexture(tex);
    // A 100 x 50 rectangle over 3 x 3 nodes gives cells of 50 x 25, so node (2, 1) sits at (100,
    // 25) from the top left.
    mesh.SetTextureRect(20, 10, 100, 50);
    float dx = -1;
    float dy = -1;
    mesh.GetDisplacement(2, 1, &dx, &dy, DistortionMesh::DISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 100);
    EXPECT_FLOAT_EQ(dy, 25);

    engine.Gfx_BeginScene(0);
    mesh.Render(0, 0);
    engine.Gfx_EndScene();
    ASSERT_EQ(engine.Quads().size(), 4u);
    // Cell (1, 1) has corners at nodes (1,1), (2,1), (2,2), (1,2).
    const EngineQuad& last = engine.Quads()[3];
    EXPECT_EQ(last.tex, tex);
    // Node (1, 1) lies at (50, 25); adding the rectangle origin (20, 10) and dividing by the 200 x
    // 100 texture gives 0.35 for both coordinates. Node (2, 2) gives 120 / 200 and 60 / 100, both
    // 0.6.
    EXPECT_FLOAT_EQ(last.v[0].tx, (50 + 20) / 200.0f);
    EXPECT_FLOAT_EQ(last.v[0].ty, (25 + 10) / 100.0f);
    EXPECT_FLOAT_EQ(last.v[2].tx, (100 + 20) / 200.0f);
    EXPECT_FLOAT_EQ(last.v[2].ty, (50 + 10) / 100.0f);
}

// A texture that has gone reports no size: the coordinates are taken over
// the rectangle instead of dividing by nothing.
TEST_F(DistortionMeshTest, AGoneTextureMapsOverTheRectangle)
{
    const EngTexture tex = engine.Texture_Create(200, 100);
    engine.Texture_Free(tex);
    DistortionMesh mesh(2, 2);
    mesh.SetTexture(tex);
    mesh.SetTextureRect(20, 10, 100, 50);
    engine.Gfx_BeginScene(0);
    mesh.Render(0, 0);
    engine.Gfx_EndScene();
    ASSERT_EQ(engine.Quads().size(), 1u);
    EXPECT_FLOAT_EQ(engine.Quads()[0].v[0].tx, 20 / 100.0f);
    EXPECT_FLOAT_EQ(engine.Quads()[0].v[0].ty, 10 / 50.0f);
    // Node (1, 1) lies at (100, 50); adding the origin gives (120, 60), and dividing by the
    // rectangle's 100 x 50 gives 1.2 on both axes.
    EXPECT_FLOAT_EQ(engine.Quads()[0].v[2].tx, 120 / 100.0f);
    EXPECT_FLOAT_EQ(engine.Quads()[0].v[2].ty, 60 / 50.0f);
}

TEST_F(DistortionMeshTest, RenderDrawsOneQuadPerCellInNodeOrder)
{
    DistortionMesh mesh(3, 3);
    mesh.SetTextureRect(0, 0, 100, 50);  // cells of 50 x 25
    mesh.SetColor(1, 1, 0x11223344);
    mesh.SetZ(1, 1, 0.75f);

    engine.Gfx_BeginScene(0);
    // The render position (10, 20) is added to every node.
    mesh.Render(10, 20);
    engine.Gfx_EndScene();
    ASSERT_EQ(engine.Quads().size(), 4u);
    EXPECT_TRUE(engine.Misuses().empty());

    struct Expected {
        float x, y;
    };
    // Quads row by row; corners n, n + 1, n + columns + 1, n + columns.
    const Expected corners[4][4] = {
        {{10, 20}, {60, 20}, {60, 45}, {10, 45}},
        {{60, 20}, {110, 20}, {110, 45}, {60, 45}},
        {{10, 45}, {60, 45}, {60, 70}, {10, 70}},
        {{60, 45}, {110, 45}, {110, 70}, {60, 70}},
    };
    for (int q = 0; q < 4; ++q) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(engine.Quads()[q].v[k].x, corners[q][k].x) << q << "/" << k;
            EXPECT_FLOAT_EQ(engine.Quads()[q].v[k].y, corners[q][k].y) << q << "/" << k;
        }
    }
    // The middle node keeps its colour and depth in each quad it belongs to.
    EXPECT_EQ(engine.Quads()[0].v[2].col, 0x11223344u);
    EXPECT_EQ(engine.Quads()[3].v[0].col, 0x11223344u);
    // Quad 1 is cell (1, 0), and its fourth corner is node n + columns, which is node (1, 1).
    EXPECT_FLOAT_EQ(engine.Quads()[1].v[3].z, 0.75f);
    // Without a texture the coordinates are fractions of the rectangle.
    EXPECT_FLOAT_EQ(engine.Quads()[3].v[2].tx, 1.0f);
    EXPECT_FLOAT_EQ(engine.Quads()[3].v[2].ty, 1.0f);
}

TEST_F(DistortionMeshTest, CullingLeavesOutTheCellsTurnedTheOtherWay)
{
    // Two cells side by side; the right one is folded over onto the left
    // one (its corners mirrored), so it runs counter-clockwise on screen.
    DistortionMesh mesh(3, 2);
    mesh.SetTextureRect(0, 0, 100, 50);
    // Nodes (2, 0) and (2, 1) move onto the left edge at (0, 0) and (0, 50), mirroring the right
    // cell across node column 1. Its first corner, node (1, 0), stays at x = 50, and that is how
    // the drawn quads are told apart.
    mesh.SetDisplacement(2, 0, 0, 0, DistortionMesh::DISP_TOPLEFT);
    mesh.SetDisplacement(2, 1, 0, 50, DistortionMesh::DISP_TOPLEFT);
    struct Case {
        int cull;
        std::vector<float> firstCornerX;  // of each quad drawn
    };
    for (const Case& c : {Case{DistortionMesh::CULL_NONE, {0, 50}}, Case{DistortionMesh::CULL_CCW, {0}},
                          Case{DistortionMesh::CULL_CW, {50}}}) {
        SCOPED_TRACE(c.cull);
        // Records are cleared for each mode so that the quad count belongs to that mode alone.
        engine.ClearRecords();
        mesh.SetCullMode(c.cull);
        engine.Gfx_BeginScene(0);
        mesh.Render(0, 0);
        engine.Gfx_EndScene();
        ASSERT_EQ(engine.Quads().size(), c.firstCornerX.size());
        for (size_t i = 0; i < c.firstCornerX.size(); ++i)
            EXPECT_FLOAT_EQ(engine.Quads()[i].v[0].x, c.firstCornerX[i]);
    }
}

TEST_F(DistortionMeshTest, DisplacementReferencesAreInverses)
{
    DistortionMesh mesh(3, 3);
    mesh.SetTextureRect(0, 0, 100, 50);

    // With DISP_CENTER, (0, 0) places node (1, 1) on the rectangle's centre, which reads as (50,
    // 25) from the top left.
    mesh.SetDisplacement(1, 1, 0, 0, DistortionMesh::DISP_CENTER);
    float dx = -1;
    float dy = -1;
    mesh.GetDisplacement(1, 1, &dx, &dy, DistortionMesh::DISP_CENTER);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    mesh.GetDisplacement(1, 1, &dx, &dy, DistortionMesh::DISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 50);
    EXPECT_FLOAT_EQ(dy, 25);

    struct Case {
        int ref;
        float dx, dy;
        float absX, absY;  // node (2, 0) afterwards
    };
    // Node (2, 0) lies at (100, 0) on the grid, so (3, -4) relative to the node gives (103, -4),
    // and relative to the centre (50, 25) it gives (53, 21). Reading back with the same reference
    // must return the input.
    const Case cases[] = {
        {DistortionMesh::DISP_NODE, 3, -4, 103, -4},
        {DistortionMesh::DISP_TOPLEFT, 3, -4, 3, -4},
        {DistortionMesh::DISP_CENTER, 3, -4, 53, 21},
    };
    for (const Case& c : cases) {
        mesh.SetDisplacement(2, 0, c.dx, c.dy, c.ref);
        mesh.GetDisplacement(2, 0, &dx, &dy, DistortionMesh::DISP_TOPLEFT);
        EXPECT_FLOAT_EQ(dx, c.absX) << c.ref;
        EXPECT_FLOAT_EQ(dy, c.absY) << c.ref;
        mesh.GetDisplacement(2, 0, &dx, &dy, c.ref);
        EXPECT_FLOAT_EQ(dx, c.dx) << c.ref;
        EXPECT_FLOAT_EQ(dy, c.dy) << c.ref;
    }

    // Clear puts every node back on the grid with one colour and depth.
    mesh.Clear(0x80FFFFFF, 0.1f);
    mesh.GetDisplacement(2, 0, &dx, &dy, DistortionMesh::DISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    EXPECT_EQ(mesh.GetColor(1, 1), 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(mesh.GetZ(0, 2), 0.1f);
}

TEST_F(DistortionMeshTest, NodesOutsideTheGridAreIgnored)
{
    DistortionMesh mesh(3, 3);
    mesh.SetTextureRect(0, 0, 100, 50);
    // Columns and rows below 0 or at 3 and above are outside the grid. Setters ignore them,
    // getters return 0, and every node in the grid keeps its defaults.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {-5, -5}};
    for (const auto& at : outside) {
        mesh.SetColor(at[0], at[1], 0x12345678);
        mesh.SetZ(at[0], at[1], 0.9f);
        mesh.SetDisplacement(at[0], at[1], 7, 7, DistortionMesh::DISP_TOPLEFT);
        EXPECT_EQ(mesh.GetColor(at[0], at[1]), 0u);
        EXPECT_FLOAT_EQ(mesh.GetZ(at[0], at[1]), 0.0f);
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mesh.GetColor(i, j), 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(mesh.GetZ(i, j), 0.5f);
        }
    }
}

TEST_F(DistortionMeshTest, DegenerateGridsDrawNothingAndStayFinite)
{
    // Grids with fewer than two columns or rows, or a negative size, have no cells, so nothing is
    // drawn. The centre displacement of such a grid must still not come out NaN.
    for (const auto& size : {std::pair{1, 3}, std::pair{3, 1}, std::pair{0, 0}, std::pair{-2, 4}, std::pair{4, -2}}) {
        DistortionMesh mesh(size.first, size.second);
        mesh.SetTextureRect(0, 0, 10, 10);
        engine.Gfx_BeginScene(0);
        mesh.Render(0, 0);
        engine.Gfx_EndScene();
        float dx = 1;
        float dy = 1;
        mesh.GetDisplacement(0, 0, &dx, &dy, DistortionMesh::DISP_CENTER);
        EXPECT_FALSE(std::isnan(dx));
        EXPECT_FALSE(std::isnan(dy));
    }
    EXPECT_TRUE(engine.Quads().empty());
}

// Copy construction and assignment take their own node arrays: later changes to a do not reach b
// or c, and c takes a's 2 columns instead of its own 4.
TEST_F(DistortionMeshTest, CopyAndAssignmentDuplicateTheNodes)
{
    DistortionMesh a(2, 2);
    a.SetColor(0, 0, 0xFF00FF00);
    DistortionMesh b(a);
    DistortionMesh c(4, 4);
    c = a;
    a.SetColor(0, 0, 0xFFFF0000);
    EXPECT_EQ(b.GetColor(0, 0), 0xFF00FF00u);
    EXPECT_EQ(c.GetColor(0, 0), 0xFF00FF00u);
    EXPECT_EQ(c.GetCols(), 2);
    // Assigning c to itself through a reference must leave its nodes intact.
    DistortionMesh& self = c;
    c = self;
    EXPECT_EQ(c.GetColor(0, 0), 0xFF00FF00u);
}

}  // namespace
