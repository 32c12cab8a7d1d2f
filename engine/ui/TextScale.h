#pragma once
// The player's text size: every label draws at its size times this scale (1 by default). A label of
// a fixed size that would not fit its rectangle larger comes down towards its own size, and a
// best-fit label's largest size grows by it, so a larger setting never clips a text that fitted.
namespace engine::ui {

float textScale();
// Kept between 1 and 2.
void setTextScale(float scale);

} // namespace engine::ui
