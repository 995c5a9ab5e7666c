#include "app/main_form.h"
namespace kv {
// TODO(shell): clouds
void TMainForm::PlaceClouds() {}
void TMainForm::TimerCloudTimer() {}
void TMainForm::HideClouds() {}
void TMainForm::ButtonCloudClick() {}
} // namespace kv
