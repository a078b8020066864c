// Why SDL2 rather than Qt Multimedia: QSoundEffect plays files by address through a media
// backend that takes its time to start, while the game plays WAVE images held in memory (from its
// game type files) and must start at once. SDL opens the device in milliseconds on a thread of our
// own, reads the image straight from memory and converts any PCM layout the files carry.

#include "media/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace plk {

namespace {

// Game sounds last seconds. A larger image is refused rather than decoded: compressed WAVE
// formats grow when decoded, and the conversion to the device format grows them again.
constexpr qsizetype kMaxWaveBytes = qsizetype(64) * 1024 * 1024;
constexpr qint64 kMaxQueuedBytes = qint64(64) * 1024 * 1024;
// Outside these the resampler's buffers grow with the rate ratio, for no sound anybody hears.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

class TSoundPlayer {
public:
    static TSoundPlayer &Instance()
    {
        static TSoundPlayer player;
        return player;
    }
    ~TSoundPlayer() { Shutdown(); }

    void Post(const QByteArray &wave)
    {
        std::lock_guard lock(FMutex);
        // Only the newest request matters: one not yet started is simply replaced.
        FPending = wave;
        FHasRequest = true;
        ++FPosted;
        if (!FWorker.joinable())
            FWorker = std::thread([this] { Run(); });
        FWake.notify_one();
    }

    TSoundOutcome Wait(int timeoutMs)
    {
        std::unique_lock lock(FMutex);
        if (!FDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return FHandled == FPosted; }))
            return TSoundOutcome::None;
        return FLast;
    }

    void Shutdown()
    {
        {
            std::lock_guard lock(FMutex);
            if (!FWorker.joinable())
                return;
            FQuit = true;
            FWake.notify_one();
        }
        FWorker.join();
        std::lock_guard lock(FMutex);
        FWorker = std::thread();
        FQuit = false;
        FHasRequest = false;
        FPending.clear();
        FHandled = FPosted;
        FLast = TSoundOutcome::None;
    }

private:
    TSoundPlayer() = default;

    // Every SDL call happens on this thread, from opening the device to closing it.
    void Run()
    {
        for (;;) {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FQuit || FHasRequest; });
            if (FQuit)
                break;
            const QByteArray wave = std::move(FPending);
            FPending = QByteArray();
            FHasRequest = false;
            const quint64 id = FPosted;
            lock.unlock();

            const TSoundOutcome outcome = Handle(wave);

            lock.lock();
            FLast = outcome;
            FHandled = id;
            FDone.notify_all();
        }
        CloseAudio();
    }

    bool OpenAudio()
    {
        if (FDevice != 0)
            return true;
        if (FUnavailable)
            return false;
        // The audio subsystem pulls in SDL's event subsystem, whose SIGINT/SIGTERM handlers would
        // turn a request to end the program into an SDL event nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            FUnavailable = true;
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = nullptr; // queued playback
        FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &FHave,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (FDevice == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            FUnavailable = true;
            return false;
        }
        SDL_PauseAudioDevice(FDevice, 0);
        return true;
    }

    void CloseAudio()
    {
        if (FDevice != 0) {
            SDL_CloseAudioDevice(FDevice);
            FDevice = 0;
        }
        // SDL serves the sound alone, so all of it goes: subsystems, hints and what else it keeps.
        SDL_Quit();
        FUnavailable = false;
    }

    // The WAVE image converted to the device's format; empty when SDL cannot read it.
    std::vector<Uint8> Convert(const QByteArray &wave) const
    {
        std::vector<Uint8> out;
        if (wave.size() > kMaxWaveBytes)
            return out;
        SDL_RWops *rw = SDL_RWFromConstMem(wave.constData(), int(wave.size()));
        if (!rw)
            return out;
        SDL_AudioSpec wav{};
        Uint8 *samples = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(rw, 1, &wav, &samples, &length))
            return out;
        const int srcFrame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
        const int dstFrame = SDL_AUDIO_BITSIZE(FHave.format) / 8 * FHave.channels;
        if (wav.channels >= 1 && wav.channels <= kMaxChannels && wav.freq >= kMinRate && wav.freq <= kMaxRate
            && srcFrame > 0 && dstFrame > 0 && FHave.freq > 0) {
            // Whatever would convert to more than the queue takes is cut off, not converted.
            const qint64 maxFrames = kMaxQueuedBytes / dstFrame * wav.freq / FHave.freq;
            const qint64 frames = std::min<qint64>(length / srcFrame, maxFrames);
            SDL_AudioStream *stream = SDL_NewAudioStream(wav.format, wav.channels, wav.freq, FHave.format,
                                                         FHave.channels, FHave.freq);
            if (stream) {
                if (frames > 0 && SDL_AudioStreamPut(stream, samples, int(frames * srcFrame)) == 0
                    && SDL_AudioStreamFlush(stream) == 0) {
                    const int available = SDL_AudioStreamAvailable(stream);
                    if (available > 0) {
                        out.resize(size_t(available));
                        const int got = SDL_AudioStreamGet(stream, out.data(), available);
                        out.resize(got > 0 ? size_t(got) : 0);
                    }
                }
                SDL_FreeAudioStream(stream);
            }
        }
        SDL_FreeWAV(samples);
        return out;
    }

    TSoundOutcome Handle(const QByteArray &wave)
    {
        // Nothing to stop and nothing to play: a game without sounds never wakes the audio system.
        if (wave.isEmpty() && FDevice == 0)
            return TSoundOutcome::Stopped;
        if (!OpenAudio())
            return TSoundOutcome::NoDevice;
        SDL_ClearQueuedAudio(FDevice); // a new sound, or none, cuts off the one playing
        if (wave.isEmpty())
            return TSoundOutcome::Stopped;
        const std::vector<Uint8> pcm = Convert(wave);
        if (pcm.empty())
            return TSoundOutcome::Refused;
        if (SDL_QueueAudio(FDevice, pcm.data(), Uint32(pcm.size())) != 0)
            return TSoundOutcome::Refused;
        return TSoundOutcome::Playing;
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FDone;
    std::thread FWorker;
    bool FQuit = false;
    bool FHasRequest = false;
    QByteArray FPending;
    quint64 FPosted = 0;
    quint64 FHandled = 0;
    TSoundOutcome FLast = TSoundOutcome::None;

    // Worker thread only.
    SDL_AudioDeviceID FDevice = 0;
    SDL_AudioSpec FHave{};
    bool FUnavailable = false;
};

} // namespace

void PlayWave(const QByteArray &wave)
{
    TSoundPlayer::Instance().Post(wave);
}

TSoundOutcome WaitForSound(int timeoutMs)
{
    return TSoundPlayer::Instance().Wait(timeoutMs);
}

void ShutdownSound()
{
    TSoundPlayer::Instance().Shutdown();
}

} // namespace plk
