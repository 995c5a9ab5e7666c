// Any bytes as b1.qwe: the level starts (or reports its file error), then the rest of the input
// drives a few hundred mouse moves, clicks, tool choices, commands and clock steps.
#include "app/main_form.h"
#include "audio/sound_library.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void writeFile(const std::string& name, const std::string& data) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f << data;
}

bool setUp() {
    const auto dir = std::filesystem::temp_directory_path() / ("kelvarn-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::vector<kv::Sound> sounds(17);
    for (auto& s : sounds) s.samples.assign(64, 1000);
    const auto bytes = kv::encodeSoundLibrary(sounds);
    writeFile("sndfx.sdl", std::string(bytes.begin(), bytes.end()));
    return true;
}

// Right after a refresh the counters and the gold-house flag match a fresh count of the marks.
void checkCounts(const kv::TMainForm& f) {
    int houses1 = 0, houses2 = 0;
    bool gold = false;
    for (const kv::TBoardCell& c : f.Board) {
        houses1 += c.Code == '3';
        houses2 += c.Code == 'C';
        gold = gold || c.Code == 'G';
    }
    if (kv::TMainForm::LabelValue(f.AntalHus1) != houses1 || kv::TMainForm::LabelValue(f.AntalHus2) != houses2 ||
        f.ComputerGoldHouse != gold)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    FuzzedDataProvider in(data, size);
    const std::string level = in.ConsumeRandomLengthString(4096);
    writeFile("b1.qwe", level);
    writeFile("b2.qwe", level);
    std::filesystem::remove("b0.qwe");

    kv::HeadlessHost host;
    kv::Application app(host);
    kv::TMainForm form(app);
    form.FormCreate();
    form.Rng.Seed(in.ConsumeIntegral<uint64_t>());
    app.resize(1024, 768);
    app.activate();
    app.dispatch([&] { form.StartLevel(1); });

    int ax = 0, ay = 0;
    kv::absolutePosition(form.Panel1, ax, ay);
    for (int step = 0; step < 400 && in.remaining_bytes() > 0 && !app.closed(); ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
        case 1: {
            const int x = in.ConsumeIntegralInRange<int>(-20, 770);
            const int y = in.ConsumeIntegralInRange<int>(-20, 380);
            app.mouseMove(ax + x, ay + y);
            if (in.ConsumeBool()) app.click(ax + x, ay + y);
            break;
        }
        case 2: advanceClock(app, host, in.ConsumeIntegralInRange<int>(0, 5000)); break;
        case 3: {
            kv::Image* tools[] = {&form.buttwall, &form.buttindustry, &form.butthouse, &form.buttground};
            kv::Image* t = tools[in.ConsumeIntegralInRange<int>(0, 3)];
            int tx = 0, ty = 0;
            kv::absolutePosition(*t, tx, ty);
            app.click(tx + 50, ty + 20);
            break;
        }
        case 4: {
            kv::Image* cmds[] = {&form.buttnew, &form.buttload, &form.buttsave, &form.buttyes,
                                 &form.buttno, &form.panelq, &form.Imagefrage, &form.Imagehelp};
            kv::Image* c = cmds[in.ConsumeIntegralInRange<int>(0, 7)];
            int cx = 0, cy = 0;
            kv::absolutePosition(*c, cx, cy);
            app.click(cx + c->Width / 2, cy + c->Height / 2);
            break;
        }
        case 5: app.dispatch([&] { form.TimerDatorTimer(); }); break;
        case 6:
            form.RefreshBoard();
            checkCounts(form);
            break;
        default: app.keyDown(in.ConsumeIntegralInRange<int>(0, 26)); break;
        }
    }
    return 0;
}
