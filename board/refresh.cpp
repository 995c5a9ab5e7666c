#include "app/main_form.h"
namespace kv {
// TODO(board): refresh
void TMainForm::RefreshBoard() {}
void TMainForm::TimerritaTimer() { RefreshBoard(); }
} // namespace kv
