#include "app/main_form.h"
namespace kv {
// TODO(player)
void TMainForm::ButtonWallClick() {}
void TMainForm::ButtonIndustryClick() {}
void TMainForm::ButtonHouseClick() {}
void TMainForm::ButtongroundClick() {}
void TMainForm::musytaMouseMove(int, int) {}
void TMainForm::musytaClick() {}
void TMainForm::LevelWon() {}
} // namespace kv
