#pragma once
// ALSA prints its own complaints to the terminal (a machine without a sound card gets a
// screenful before the game's one clear line). When SDL has chosen ALSA, its messages
// go to the debug log instead (seen with --verbose).
namespace engine {

// Call once SDL's audio is running and before a device is opened; does nothing when
// SDL plays through another driver.
void sendAlsaMessagesToTheDebugLog();

}  // namespace engine
