#include "app/main_form.h"
namespace kv {
// TODO(board): level start
void TMainForm::StartLevel(int) {}
void TMainForm::panelqClick() {}
} // namespace kv
