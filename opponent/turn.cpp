#include "app/main_form.h"
namespace kv {
// TODO(opponent)
void TMainForm::TimerDatorTimer() {}
void TMainForm::TimerDatorbyggerTimer() {}
void TMainForm::GameOver() {}
} // namespace kv
