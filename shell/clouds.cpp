// SPDX-License-Identifier: GPL-3.0-or-later
// The clouds drifting over the computer's side of the board from level 3 on.
#include "app/main_form.h"

namespace kv {

// Scatters four clouds at random places with random directions, then moves them on each timer tick
// and turns them round at the limits of their range. PlaceClouds has to run first, since a tick
// skips a cloud whose image pointer is still null. Moving ignores visibility, so clouds hidden by
// the button drift on unseen while ticks come.
void TMainForm::PlaceClouds() {
    Image *images[4] = {&cloud1, &cloud2, &cloud3, &cloud4};
    for (int k = 0; k < 4; ++k)
        Clouds[static_cast<size_t>(k)].Image = images[k];
    HideClouds();
    for (TCloud &cloud : Clouds) {
        Image &img = *cloud.Image;
        cloud.GoRight = Random(2);
        cloud.GoDown = Random(2);
        img.Left = 250 + Random(550 - img.Width);
        img.Top = Random(400 - img.Height);
    }
    if (LevelNumber > 5)
        cloud1.Visible = true;
    if (LevelNumber > 4)
        cloud2.Visible = true;
    if (LevelNumber > 3)
        cloud3.Visible = true;
    if (LevelNumber > 2)
        cloud4.Visible = true;
}

void TMainForm::TimerCloudTimer() {
    for (int k = 1; k <= 4; ++k) {
        TCloud &cloud = Clouds[static_cast<size_t>(k - 1)];
        if (!cloud.Image)
            continue; // not placed yet
        Image &img = *cloud.Image;
        img.Left += cloud.GoRight == 1 ? 10 * k : -10 * k;
        img.Top += cloud.GoDown == 1 ? 7 * k : -7 * k;
        // The limits are tested after the move, so a cloud can overshoot by one step before
        // turning. The left limit lets cloud 4 go 300 pixels past the middle.
        if (img.Left < musyta.Width / 2 - 75 * k)
            cloud.GoRight = 1;
        if (img.Top < 0)
            cloud.GoDown = 1;
        if (img.Left + img.Width > musyta.Width)
            cloud.GoRight = 0;
        if (img.Top + img.Height > musyta.Height)
            cloud.GoDown = 0;
    }
}

void TMainForm::HideClouds() {
    for (Image *c : {&cloud1, &cloud2, &cloud3, &cloud4})
        c->Visible = false;
}

void TMainForm::ButtonCloudClick() {
    HideClouds();
}

} // namespace kv
