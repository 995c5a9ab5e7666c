// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor's model: its tools, undo and redo, and its files.
#include "shell/level_editor.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The map's rows as text, for comparing whole maps.
std::vector<std::string> Rows(const LevelEditor &e) {
    const std::vector<std::string> lines = SplitLevelLines(e.text());
    return {lines.begin() + 1, lines.end()};
}

} // namespace

TEST(LevelEditor, ToolsDrawTheirCells) {
    LevelEditor e;
    e.paint = MapChar::Water;
    e.chooseTool(EditTool::Line);
    e.clickCell(3, 2);
    EXPECT_EQ(e.at(3, 2), MapChar::Ground); // the first click only marks the start
    ASSERT_TRUE(e.pendingStart());
    e.clickCell(3, 6);
    EXPECT_FALSE(e.pendingStart());
    for (int c = 2; c <= 6; ++c)
        EXPECT_EQ(e.at(3, c), MapChar::Water) << c;
    EXPECT_EQ(e.at(3, 7), MapChar::Ground);
    EXPECT_EQ(e.at(3, 1), MapChar::Ground);
    e.clickCell(10, 10);
    e.clickCell(14, 14); // a diagonal
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(e.at(10 + i, 10 + i), MapChar::Water);
    EXPECT_EQ(e.at(10, 11), MapChar::Ground);

    e.paint = MapChar::PlayerWall;
    e.chooseTool(EditTool::Rectangle);
    e.clickCell(24, 8);
    e.clickCell(20, 5); // corners in any order
    EXPECT_EQ(e.at(20, 5), MapChar::PlayerWall);
    EXPECT_EQ(e.at(24, 8), MapChar::PlayerWall);
    EXPECT_EQ(e.at(22, 5), MapChar::PlayerWall);
    EXPECT_EQ(e.at(20, 7), MapChar::PlayerWall);
    EXPECT_EQ(e.at(22, 6), MapChar::Ground); // the inside stays
    EXPECT_EQ(e.at(25, 8), MapChar::Ground);

    // A stamp in the corner is moved onto the board, ring whole.
    e.chooseTool(EditTool::ComputerCannon);
    e.clickCell(30, 50);
    EXPECT_EQ(e.at(28, 48), MapChar::ComputerIndustry);
    EXPECT_EQ(e.at(29, 49), MapChar::ComputerIndustry);
    EXPECT_EQ(e.at(30, 50), MapChar::ComputerWall);
    EXPECT_EQ(e.at(27, 47), MapChar::ComputerWall);
    EXPECT_EQ(e.at(26, 47), MapChar::Ground);
}

TEST(LevelEditor, RingStampsMakeCannonsTheCheckCounts) {
    LevelEditor e;
    e.chooseTool(EditTool::PlayerCannon);
    e.clickCell(6, 4);
    e.paintCell(10, 4, MapChar::PlayerHouse);
    e.paintCell(15, 5, MapChar::PlayerGoldHouse);
    e.paintCell(15, 45, MapChar::ComputerGoldHouse);
    e.paintCell(16, 45, MapChar::ComputerHouse);
    EXPECT_TRUE(e.check().playable()) << e.check().summary();
    EXPECT_TRUE(e.check().has(LevelFinding::Kind::NoComputerCannon));
    e.chooseTool(EditTool::ComputerCannon);
    e.clickCell(6, 40);
    EXPECT_FALSE(e.check().has(LevelFinding::Kind::NoComputerCannon));
    // Undone back to the player's stamp alone, then before it.
    for (int i = 0; i < 5; ++i)
        e.undo();
    EXPECT_FALSE(e.check().has(LevelFinding::Kind::NoPlayerCannon));
    EXPECT_TRUE(e.check().has(LevelFinding::Kind::NoPlayerHouse));
    e.undo();
    EXPECT_TRUE(e.check().has(LevelFinding::Kind::NoPlayerCannon));
}

TEST(LevelEditor, UndoAndRedoOverASequence) {
    LevelEditor e;
    std::vector<std::vector<std::string>> states{Rows(e)};
    std::vector<int> numbers{1};
    // Each step, then the map it leaves.
    e.paintCell(1, 1, MapChar::Water);
    states.push_back(Rows(e)), numbers.push_back(1);
    e.paintLine({2, 1}, {2, 20}, MapChar::PlayerWall);
    states.push_back(Rows(e)), numbers.push_back(1);
    e.setNumber(7);
    states.push_back(Rows(e)), numbers.push_back(7);
    e.stampCannon(10, 30, false);
    states.push_back(Rows(e)), numbers.push_back(7);
    e.paintRectangle({20, 20}, {25, 30}, MapChar::Water);
    states.push_back(Rows(e)), numbers.push_back(7);

    // Painting what already stands is no step.
    e.paintCell(1, 1, MapChar::Water);
    EXPECT_EQ(Rows(e), states.back());

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(e.canUndo());
        e.undo();
        EXPECT_EQ(Rows(e), states[i - 1]) << "undo to " << i - 1;
        EXPECT_EQ(e.number(), numbers[i - 1]);
    }
    EXPECT_FALSE(e.canUndo());
    e.undo(); // nothing left: no change
    EXPECT_EQ(Rows(e), states[0]);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(e.canRedo());
        e.redo();
        EXPECT_EQ(Rows(e), states[i]) << "redo to " << i;
        EXPECT_EQ(e.number(), numbers[i]);
    }
    EXPECT_FALSE(e.canRedo());

    // A new step after undoing drops what could be redone.
    e.undo();
    e.undo();
    EXPECT_TRUE(e.canRedo());
    e.paintCell(30, 50, MapChar::ComputerHouse);
    EXPECT_FALSE(e.canRedo());
    e.undo();
    EXPECT_EQ(Rows(e), states[states.size() - 3]);
}

TEST(LevelEditor, SavedAndReopenedByteForByte) {
    test::TempDir dir;
    LevelEditor e;
    e.stampCannon(6, 4, true);
    e.paintLine({12, 2}, {12, 20}, MapChar::Water);
    e.paintCell(15, 45, MapChar::ComputerGoldHouse);
    e.setNumber(12);
    // A draft: it fails the check and is saved all the same.
    ASSERT_FALSE(e.check().playable());
    std::string why;
    ASSERT_TRUE(e.saveAsNew(kOwnLevelsFolder, why)) << why;
    EXPECT_EQ(e.fileName, std::string(kOwnLevelsFolder) + "/level1.qwe");
    EXPECT_FALSE(e.modified());
    const std::string saved = dir.read(e.fileName);
    EXPECT_EQ(saved, e.text());
    EXPECT_EQ(saved.substr(0, 4), "12\r\n");
    EXPECT_EQ(SplitLevelLines(saved).size(), 31u);
    EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
    EXPECT_EQ(saved.find('\n'), saved.find('\r') + 1);

    LevelEditor again;
    ASSERT_TRUE(again.openFile(e.fileName, why)) << why;
    EXPECT_EQ(again.text(), saved);
    EXPECT_EQ(again.number(), 12);
    EXPECT_EQ(again.at(12, 20), MapChar::Water);
    ASSERT_TRUE(again.save(why)) << why;
    EXPECT_EQ(dir.read(e.fileName), saved);
    // The next Save As takes the next free name.
    ASSERT_TRUE(again.saveAsNew(kOwnLevelsFolder, why));
    EXPECT_EQ(again.fileName, std::string(kOwnLevelsFolder) + "/level2.qwe");
    EXPECT_EQ(OwnLevelFiles(kOwnLevelsFolder).size(), 2u);
}

TEST(LevelEditor, OpensWhatTheLevelFilesAcceptAndNothingElse) {
    test::TempDir dir;
    const std::string shipped = test::shippedLevel(4);
    LevelEditor e;
    std::string why;
    ASSERT_TRUE(e.open(shipped, why)) << why;
    EXPECT_EQ(e.text(), shipped); // the shipped files are in the editor's own form
    e.paintCell(1, 1, MapChar::Water);
    const std::string before = e.text();
    for (const std::string &bad : {std::string("x\r\n") + shipped.substr(shipped.find('\n') + 1),
                                   std::string(), shipped.substr(0, shipped.size() / 2)}) {
        EXPECT_FALSE(e.open(bad, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(e.text(), before); // nothing changed
    }
    EXPECT_FALSE(e.openFile("levels/missing.qwe", why));
}
