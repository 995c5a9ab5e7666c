#pragma once
// A TMainForm on the headless host, in a temporary folder of its own.
#include "app/main_form.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kv::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& data) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

// A game in a fresh temporary folder (its current folder while it lives), created and
// activated as the real program does, with a seeded random generator.
struct Game {
    explicit Game(bool withSounds = true, uint64_t seed = 1);
    TempDir dir;
    HeadlessHost host;
    Application app{host};
    TMainForm form{app};

    void advance(int64_t ms) { advanceClock(app, host, ms); }
    // A click on a control through the real mouse routing, at the control's centre or at
    // (x, y) within it.
    void clickOn(const Control& c);
    void clickOn(const Control& c, int x, int y);
    void moveOver(const Control& c, int x, int y);
    // Closes the open message box with a click on its OK button, as the player does.
    void pressOk() { clickOn(app.messageBox().OK); }
};

// A sound library file with `count` short sounds.
std::string soundLibraryBytes(int count = 17);

// The 31 lines of a level: line 0, then 30 rows; rows not given are all 'X'.
std::string levelText(const std::string& line0, const std::vector<std::string>& rows);

} // namespace kv::test
