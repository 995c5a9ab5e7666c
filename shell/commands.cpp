#include "app/main_form.h"
namespace kv {
// TODO(shell): questions and commands
void TMainForm::AskQuestion() {}
void TMainForm::NewGameClick() {}
void TMainForm::ButtonloadClick() {}
void TMainForm::ButtonsaveClick() {}
void TMainForm::QuitClick() {}
void TMainForm::buttyesClick() {}
void TMainForm::buttnoClick() {}
void TMainForm::SaveGame() {}
} // namespace kv
