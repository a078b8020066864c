#pragma once
// Sound output: RIFF WAVE images from memory, played in the background through SDL.

#include <QByteArray>

namespace plk {

// Plays a complete RIFF WAVE file image on the default output and returns at once. A new sound
// cuts off the one playing; an empty image just stops it; an image SDL cannot read plays nothing.
// The audio device is opened with the first call, on a thread of its own, so neither start-up nor
// the GUI thread ever waits for it; without an audio device the game is simply silent.
void PlayWave(const QByteArray &wave);

enum class TSoundOutcome {
    None,     // nothing asked for yet
    Playing,  // the last sound was handed to the device
    Stopped,  // the last request was an empty image
    Refused,  // the last image was not a WAVE SDL could read or convert
    NoDevice, // audio could not be started; every request is dropped
};
// Waits at most timeoutMs until every request made so far has been handled, and tells what became
// of the last one (None when the wait ran out first). For diagnostics and tests.
TSoundOutcome WaitForSound(int timeoutMs);
// Stops playback and releases the device and SDL's audio; the next PlayWave starts afresh and
// reads SDL_AUDIODRIVER again. Also runs when the program ends.
void ShutdownSound();

} // namespace plk
